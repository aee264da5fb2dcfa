// The beam page's module (strahl.html): the same beam code as `kernflug-auswertung
// strahl`, called by strahl.js (the form's check, the merging of the
// workers' counts, the chart, the table, the CSV) and by each Web Worker
// (the particles). No waits, no files, no threads.
//
// A worker's counts cross to the page as an opaque array of doubles that
// only this module writes (kf_beam_run) and reads (kf_beam_merge); what the
// page shows of them it reads as JSON with named fields.
#include <emscripten.h>

#include <optional>
#include <sstream>
#include <string>

#include "tools/auswertung/beam.h"
#include "tools/auswertung/beam_law.h"
#include "tools/auswertung/beam_report.h"
#include "tools/auswertung/json_text.h"

namespace {

constexpr int headerValues = 5;
constexpr int exchangeValues = headerValues + 3 * kf::beamClasses;

struct BeamSession {
    kf::ToolTexts texts;
    kf::BeamSetup setup;
    // Worked out when first shown (a worker never needs it) and kept while
    // the particle, nucleus, vx and radius stay.
    std::optional<kf::BeamLaw> law;
    kf::BeamSetup lawSetup;
    std::optional<kf::BeamRunner> runner;
    kf::BeamCounts total;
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

const kf::BeamLaw& lawFor(BeamSession* s, const kf::BeamSetup& a) {
    const kf::BeamSetup& b = s->lawSetup;
    const bool same = a.particle.charge == b.particle.charge && a.nucleus.z == b.nucleus.z && a.vx == b.vx &&
                      a.radiusFm == b.radiusFm;
    if (!s->law || !same) {
        s->law = kf::beamLaw(a);
        s->lawSetup = a;
    }
    // The real particle's counts are for the whole beam.
    s->law->realCounts = kf::realExpectedCounts(a, s->law->energies);
    return *s->law;
}

const kf::BeamLaw& lawOf(BeamSession* s) { return lawFor(s, s->setup); }

const char* keep(BeamSession* s, std::string text) {
    s->text = std::move(text);
    return s->text.c_str();
}

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE BeamSession* kf_beam_create() { return new BeamSession; }

// The language of the texts, by its code ("de", "en"); one without a
// catalogue stays German.
EMSCRIPTEN_KEEPALIVE void kf_beam_language(BeamSession* s, const char* code) {
    s->texts.language = kf::languageNamed(code).value_or(kf::Language::german);
}

// The form's choices from the program's tables, as JSON: the particles and
// the nuclei, each with the number kf_beam_setup takes and its name.
EMSCRIPTEN_KEEPALIVE const char* kf_beam_choices(BeamSession* s) {
    std::string json = "{\"particles\":[";
    for (int i = 1; i <= kf::particleCount; ++i)
        json += (i > 1 ? "," : "") + std::string("{\"value\":") + std::to_string(i) +
                ",\"name\":" + kf::jsonString(s->texts.name(kf::particleTable(i).name)) + "}";
    json += "],\"nuclei\":[";
    for (int i = 1; i <= kf::nucleusCount; ++i)
        json += (i > 1 ? "," : "") + std::string("{\"value\":") + std::to_string(i) +
                ",\"name\":" + kf::jsonString(s->texts.name(kf::nucleusTable(i).name)) + "}";
    const kf::BeamSetup defaults;
    json += "],\"particle\":" + std::to_string(kf::particleIndexOf(defaults.particle)) +
            ",\"nucleus\":" + std::to_string(kf::nucleusCount) + "}";
    return keep(s, json);
}

// 0 when the beam can run; otherwise 1 and the reason in kf_beam_text.
// particle and nucleus count from 1 in the program's tables. The counts
// start again from none.
EMSCRIPTEN_KEEPALIVE int kf_beam_setup(BeamSession* s, int particle, int nucleus, double vx, double particles,
                                       double radiusFm, double seed) {
    kf::BeamSetup setup;
    setup.particle = kf::particleTable(particle >= 1 && particle <= kf::particleCount ? particle : 2);
    setup.nucleus = kf::nucleusTable(nucleus >= 1 && nucleus <= kf::nucleusCount ? nucleus : kf::nucleusCount);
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
    s->total = {};
    if (const auto problem = kf::beamSetupProblem(setup, s->texts)) {
        s->text = *problem;
        return 1;
    }
    s->setup = setup;
    s->text = kf::beamTitle(setup, s->texts);
    return 0;
}

// Works out what a beam of the form's particle, nucleus, vx and radius is
// set beside, without touching the beam shown: the page asks while the
// form changes, so that a beam never waits for it (about 80 ms).
EMSCRIPTEN_KEEPALIVE void kf_beam_prepare(BeamSession* s, int particle, int nucleus, double vx, double radiusFm) {
    kf::BeamSetup setup;
    setup.particle = kf::particleTable(particle >= 1 && particle <= kf::particleCount ? particle : 2);
    setup.nucleus = kf::nucleusTable(nucleus >= 1 && nucleus <= kf::nucleusCount ? nucleus : kf::nucleusCount);
    setup.vx = vx;
    setup.radiusFm = radiusFm;
    if (!kf::beamSetupProblem(setup)) lawFor(s, setup);
}

EMSCRIPTEN_KEEPALIVE const char* kf_beam_text(BeamSession* s) { return s->text.c_str(); }

// A worker: runs particles first .. last - 1 and gives the counts of just
// these, kf_beam_exchange_values doubles for the page to hand to
// kf_beam_merge.
EMSCRIPTEN_KEEPALIVE double* kf_beam_run(BeamSession* s, double first, double last) {
    if (!s->runner) s->runner.emplace(s->setup);
    kf::BeamCounts part;
    s->runner->run(static_cast<long>(first), static_cast<long>(last), part);
    toExchange(part, s->exchange);
    return s->exchange;
}

EMSCRIPTEN_KEEPALIVE int kf_beam_exchange_values() { return exchangeValues; }

// Where the page puts a worker's counts before kf_beam_merge.
EMSCRIPTEN_KEEPALIVE double* kf_beam_exchange(BeamSession* s) { return s->exchange; }

// Adds the worker's counts in the exchange to the beam's, as the tool adds
// its threads' (addCounts).
EMSCRIPTEN_KEEPALIVE void kf_beam_merge(BeamSession* s) { kf::addCounts(s->total, fromExchange(s->exchange)); }

EMSCRIPTEN_KEEPALIVE const char* kf_beam_view(BeamSession* s) {
    return keep(s, kf::beamPageJson(s->setup, lawOf(s), s->total, s->texts));
}

EMSCRIPTEN_KEEPALIVE const char* kf_beam_svg(BeamSession* s) {
    return keep(s, kf::beamChartSvg(s->setup, lawOf(s), s->total, s->texts));
}

EMSCRIPTEN_KEEPALIVE const char* kf_beam_csv(BeamSession* s) {
    std::ostringstream out;
    kf::writeBeamCsv(out, s->setup, lawOf(s), s->total);
    return keep(s, out.str());
}

EMSCRIPTEN_KEEPALIVE const char* kf_beam_geiger_marsden(BeamSession* s) {
    return keep(s, kf::geigerMarsdenTableJson(s->texts));
}

}  // extern "C"
