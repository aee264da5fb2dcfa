#pragma once
// "Ansicht": the top or the oblique view; confirming redraws the scene and
// every line drawn since the table last started again.
namespace kf {

struct App;

void showViewDialog(App& app);

}  // namespace kf
