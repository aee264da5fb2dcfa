// The beam page's module (strahl.html): the same beam code as `kernflug-auswertung
// strahl`, called by strahl.js (the chart, the CSV, the form's check) and
// by each Web Worker (the particles). No waits, no files, no threads.
//
// Counts cross between the workers and the page as one array of doubles:
// done, passes, hit nucleus, bound, Thomson's largest deflection, then the
// classes of the nucleus, the "ungenau" ones and Thomson's atom.
#include <emscripten.h>

#include <optional>
#include <sstream>
#include <string>

#include "tools/auswertung/beam.h"
#include "tools/auswertung/beam_report.h"
#include "tools/auswertung/thomson.h"

namespace {

constexpr int headerValues = 5;
constexpr int exchangeValues = headerValues + 3 * kf::beamClasses;

struct BeamSession {
    kf::BeamSetup setup;
    std::optional<kf::BeamRunner> runner;
    kf::BeamCounts counts;
    double exchange[exchangeValues] = {};
    std::string text;
};

void toExchange(const kf::BeamCounts& c, double* out) {
    const double header[headerValues] = {c.done, c.passes, c.hitNucleus, c.bound, c.thomsonLargestDeg};
    for (int i = 0; i < headerValues; ++i) out[i] = header[i];
    for (int i = 0; i < kf::beamClasses; ++i) {
        out[headerValues + i] = c.nucleus[i];
        out[headerValues + kf::beamClasses + i] = c.imprecise[i];
        out[headerValues + 2 * kf::beamClasses + i] = c.thomson[i];
    }
}

kf::BeamCounts fromExchange(const double* in) {
    kf::BeamCounts c;
    c.done = in[0];
    c.passes = in[1];
    c.hitNucleus = in[2];
    c.bound = in[3];
    c.thomsonLargestDeg = in[4];
    for (int i = 0; i < kf::beamClasses; ++i) {
        c.nucleus[i] = in[headerValues + i];
        c.imprecise[i] = in[headerValues + kf::beamClasses + i];
        c.thomson[i] = in[headerValues + 2 * kf::beamClasses + i];
    }
    return c;
}

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE BeamSession* kf_beam_create() { return new BeamSession; }

EMSCRIPTEN_KEEPALIVE int kf_beam_exchange_values() { return exchangeValues; }

// 0 when the beam can run; otherwise 1 and the reason in kf_beam_text.
// particle 1 electron, 2 alpha; nucleus 1 Kupfer .. 4 Gold.
EMSCRIPTEN_KEEPALIVE int kf_beam_setup(BeamSession* s, int particle, int nucleus, double vx, double particles,
                                       double radiusFm, double seed) {
    kf::BeamSetup setup;
    setup.particle = kf::particleTable(particle == 1 ? 1 : 2);
    setup.nucleus = kf::nucleusTable(nucleus >= 1 && nucleus <= 4 ? nucleus : 4);
    setup.vx = vx;
    // The form sends what was typed; a fraction or a value beyond any
    // limit must still be refused, not rounded into range.
    setup.particles = particles == static_cast<double>(static_cast<long>(particles)) && particles >= 0 &&
                              particles <= 2.0 * kf::beamMaxParticles
                          ? static_cast<long>(particles)
                          : -1;
    setup.radiusFm = radiusFm;
    const bool wholeSeed = seed >= 0 && seed <= static_cast<double>(kf::beamMaxSeed) &&
                           seed == static_cast<double>(static_cast<std::uint64_t>(seed));
    setup.seed = wholeSeed ? static_cast<std::uint64_t>(seed) : kf::beamMaxSeed + 1;
    s->runner.reset();
    s->counts = {};
    if (const auto problem = kf::beamSetupProblem(setup)) {
        s->text = *problem;
        return 1;
    }
    s->setup = setup;
    s->runner.emplace(setup);
    s->text = kf::beamTitle(setup);
    return 0;
}

EMSCRIPTEN_KEEPALIVE const char* kf_beam_text(BeamSession* s) { return s->text.c_str(); }

// Runs particles first .. last - 1; the counts of just these, in the
// exchange layout.
EMSCRIPTEN_KEEPALIVE double* kf_beam_run(BeamSession* s, double first, double last) {
    kf::BeamCounts part;
    if (s->runner) s->runner->run(static_cast<long>(first), static_cast<long>(last), part);
    toExchange(part, s->exchange);
    return s->exchange;
}

// Where the page puts the counts of the whole beam so far, before it asks
// for what they show.
EMSCRIPTEN_KEEPALIVE double* kf_beam_exchange(BeamSession* s) { return s->exchange; }

EMSCRIPTEN_KEEPALIVE const char* kf_beam_svg(BeamSession* s) {
    s->text = kf::beamChartSvg(s->setup, fromExchange(s->exchange));
    return s->text.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* kf_beam_csv(BeamSession* s) {
    std::ostringstream out;
    kf::writeBeamCsv(out, s->setup, fromExchange(s->exchange));
    s->text = out.str();
    return s->text.c_str();
}

// The share turned beyond 90 degrees: the nucleus's (0) or Thomson's (1);
// -1 for Thomson's when it does not apply (the electron).
EMSCRIPTEN_KEEPALIVE double kf_beam_share_beyond_90(BeamSession* s, int thomson) {
    if (thomson && !kf::thomsonApplies(s->setup.particle)) return -1;
    const kf::BeamCounts c = fromExchange(s->exchange);
    return kf::shareBeyond90(thomson ? c.thomson : c.nucleus, c.done);
}

}  // extern "C"
