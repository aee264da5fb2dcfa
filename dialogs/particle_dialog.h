#pragma once
// "Partikel": the projectile and the target nucleus; confirming starts the
// drawing and the line numbering afresh.
namespace kf {

struct App;

void showParticleDialog(App& app);

}  // namespace kf
