#pragma once
// The nucleus, its label, the three axes and the start marker.
namespace kf {

struct App;

void drawScene(App& app);
void drawStartMarker(App& app, double oldP, double newP);

}  // namespace kf
