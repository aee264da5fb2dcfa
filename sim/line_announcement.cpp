#include "sim/line_announcement.h"

#include <string>

#include "core/app.h"
#include "sim/line_command.h"

namespace kf {

Text lineEndText(Language language, int number, const LineSetup& setup, const LineOutcome& outcome) {
    const Text line = std::to_string(number);
    const Text particle = translateName(language, setup.particle.name);
    const Text nucleus = translateName(language, setup.nucleus.name);
    const Text p = numberInSentence(language, setup.p, 3);
    const Text closest = numberInSentence(language, outcome.closestApproachFm, 1);
    switch (outcome.end) {
        case TraceEnd::leftArea:
            return translate(language,
                             "Linie %s: %s an %s, Stoßparameter %s fm, Streuwinkel %s°, kleinster Abstand %s fm",
                             {line, particle, nucleus, p, numberInSentence(language, *outcome.angleDeg, 1), closest});
        case TraceEnd::passLimit:
            return translate(
                language, "Linie %s: %s an %s, Stoßparameter %s fm, bleibt beim Kern gebunden, kleinster Abstand %s fm",
                {line, particle, nucleus, p, closest});
        case TraceEnd::nonFinite: break;
    }
    return translate(language, "Linie %s: %s an %s, Stoßparameter %s fm, trifft den Kern, kleinster Abstand %s fm",
                     {line, particle, nucleus, p, closest});
}

void startLine(App& app) {
    if (app.sim.vx == 0.0 || !app.platform.describesScreen()) {
        simulateLine(app);
        return;
    }
    const int number = app.sim.nextLine;
    const LineSetup setup = lineSetupOf(app.sim);
    // The numbers are those of the line from above, as the evaluation tool
    // gives them. A line drawn from above gives them as it is drawn; an
    // oblique one stops at other edges, so it is run once more from above.
    LineOutcome outcome;
    if (isTopView(app.sim)) {
        simulateLine(app, &outcome);
    } else {
        simulateLine(app);
        outcome = measureLine(setup, [&app] { app.platform.progress(); });
    }
    app.platform.announceLineResult(lineEndText(app.language, number, setup, outcome));
}

}  // namespace kf
