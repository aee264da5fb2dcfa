#include "sim/line_announcement.h"

#include <cstdio>

#include "core/app.h"
#include "sim/line_command.h"

namespace kf {

namespace {

// German numbers: a decimal comma, no zeros after the last digit that counts.
std::string germanNumber(double value, int decimals) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
    std::string s = buffer;
    if (s.find('.') != std::string::npos) {
        if (decimals > 1) s.erase(s.find_last_not_of('0') + 1);
        if (s.back() == '.') s.pop_back();
    }
    for (char& c : s)
        if (c == '.') c = ',';
    return s == "-0" ? "0" : s;
}

}  // namespace

Text lineEndText(int number, const LineSetup& setup, const LineOutcome& outcome) {
    std::string ending;
    switch (outcome.end) {
        case TraceEnd::leftArea: ending = "Streuwinkel " + germanNumber(*outcome.angleDeg, 1) + "°"; break;
        case TraceEnd::passLimit: ending = "bleibt beim Kern gebunden"; break;
        case TraceEnd::nonFinite: ending = "trifft den Kern"; break;
    }
    return cp437("Linie " + std::to_string(number) + ": ") + setup.particle.name + cp437(" an ") + setup.nucleus.name +
           cp437(", Stoßparameter " + germanNumber(setup.p, 3) + " fm, " + ending + ", kleinster Abstand " +
                 germanNumber(outcome.closestApproachFm, 1) + " fm");
}

void startLine(App& app) {
    const bool drawn = app.sim.vx != 0.0;
    const int number = app.sim.nextLine;
    const LineSetup setup = lineSetupOf(app.sim);
    simulateLine(app);
    if (!drawn || !app.platform.describesScreen()) return;
    const LineOutcome outcome = measureLine(setup, [&app] { app.platform.progress(); });
    app.platform.announce(lineEndText(number, setup, outcome), Urgency::polite);
}

}  // namespace kf
