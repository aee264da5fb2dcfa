#pragma once
// "Start": one trajectory with the current parameters, and the replay of a
// stored line.
namespace kf {

struct App;

void simulateLine(App& app);
void replayLine(App& app, int slot);

}  // namespace kf
