#pragma once
// "Start": one trajectory with the current parameters, and the replay of a
// stored line.
namespace kf {

struct App;
struct LineOutcome;

// With `outcome`, also what the line did, gathered as it is drawn (a line
// from above only: the evaluation's numbers are the top view's).
void simulateLine(App& app, LineOutcome* outcome = nullptr);
void replayLine(App& app, int slot);

}  // namespace kf
