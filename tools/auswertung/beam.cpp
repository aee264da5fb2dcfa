#include "tools/auswertung/beam.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "sim/trajectory.h"
#include "tools/auswertung/line_evaluation.h"
#include "tools/auswertung/orbit.h"
#include "tools/auswertung/report.h"
#include "tools/auswertung/thomson.h"

namespace kf {

namespace {

// SplitMix64 (Steele, Lea and Flood, OOPSLA 2014): a full-period mix of
// 64 bits, the same on every machine and in the page.
std::uint64_t mix(std::uint64_t x) {
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

double energyOf(const SimulationState& s, double k) {
    return (s.velAlong * s.velAlong + s.velAcross * s.velAcross) / 2.0 + k / std::hypot(s.posAlong, s.posAcross);
}

std::string numberText(const ToolTexts& t, double value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%g", value);
    return t.decimal(buffer);
}

}  // namespace

std::optional<std::string> beamSetupProblem(const BeamSetup& setup, const ToolTexts& t) {
    if (!(setup.particles >= beamMinParticles && setup.particles <= beamMaxParticles))
        return t.tr("Die Anzahl der Teilchen muss zwischen 100 und 1.000.000 liegen.");
    if (!(setup.radiusFm > 0.0 && setup.radiusFm <= beamMaxRadiusFm))
        return t.tr("Der Radius des Strahls muss größer als 0 und höchstens 231 fm sein (%s fm geht nicht).",
                    {numberText(t, setup.radiusFm)});
    if (!(setup.vx >= 1.0 && setup.vx <= 100.0))
        return t.tr("Die Geschwindigkeit vx muss zwischen 1 und 100 % liegen.");
    if (setup.seed > beamMaxSeed) return t.tr("Die Saat muss eine ganze Zahl von 0 bis 4294967295 sein.");
    return std::nullopt;
}

double beamImpactFm(const BeamSetup& setup, long index) {
    const std::uint64_t bits = mix(mix(setup.seed) ^ static_cast<std::uint64_t>(index));
    const double u = static_cast<double>(bits >> 11) * 0x1p-53;
    return setup.radiusFm * std::sqrt(u);
}

int beamClassOf(double angleDeg) {
    const int i = static_cast<int>(std::floor(angleDeg / beamClassDeg));
    return i < 0 ? 0 : i >= beamClasses ? beamClasses - 1 : i;
}

void addCounts(BeamCounts& total, const BeamCounts& part) {
    for (int i = 0; i < beamClasses; ++i) {
        total.nucleus[i] += part.nucleus[i];
        total.imprecise[i] += part.imprecise[i];
        total.thomson[i] += part.thomson[i];
    }
    total.done += part.done;
    total.hitNucleus += part.hitNucleus;
    total.bound += part.bound;
    total.passes += part.passes;
    total.thomsonLargestDeg = std::max(total.thomsonLargestDeg, part.thomsonLargestDeg);
}

double shareBeyond90(const std::array<double, beamClasses>& classes, double done) {
    if (!(done > 0)) return 0.0;
    double beyond = 0;
    for (int i = beamClassOf(90.0); i < beamClasses; ++i) beyond += classes[i];
    return beyond / done;
}

BeamRunner::BeamRunner(const BeamSetup& setup) : setup_(setup), atomRadiusFm_(atomRadiusFm(setup.nucleus.z)) {
    SimulationState& s = app_.sim;
    setDefaultState(s);
    s.particle = setup.particle;
    s.nucleus = setup.nucleus;
    s.vx = setup.vx;
    s.timeScale = 1.0;
    s.delay = 0;
    setView(s, Perspective::top);
}

void BeamRunner::run(long first, long last, BeamCounts& counts) {
    SimulationState& s = app_.sim;
    const double kineticMeV = setup_.vx * energyFactor(setup_.particle) / 10.0;
    for (long i = first; i < last; ++i) {
        const double impact = beamImpactFm(setup_, i);
        s.p = impact;
        prepareTrajectory(app_);
        const double k = forceConstant(s.nucleus.z, s.chargeFactor, s.particle.massFactor);
        const double startEnergy = energyOf(s, k);
        const TraceResult result = traceTrajectory(app_);
        counts.passes += static_cast<double>(result.passes);
        switch (result.end) {
            case TraceEnd::leftArea: {
                const int c = beamClassOf(scatteringAngleDeg({s.velAlong, s.velAcross}));
                counts.nucleus[c] += 1;
                const double change = (energyOf(s, k) - startEnergy) / std::fabs(startEnergy);
                if (!(std::fabs(change) <= impreciseEnergyChange)) counts.imprecise[c] += 1;
                break;
            }
            case TraceEnd::passLimit: counts.bound += 1; break;
            case TraceEnd::nonFinite: counts.hitNucleus += 1; break;
        }
        if (thomsonApplies(setup_.particle)) {
            const double thomson =
                thomsonDeflectionDeg(setup_.particle, setup_.nucleus.z, kineticMeV, atomRadiusFm_, impact);
            counts.thomson[beamClassOf(thomson)] += 1;
            counts.thomsonLargestDeg = std::max(counts.thomsonLargestDeg, thomson);
        }
        counts.done += 1;
    }
}

Foil beamFoil(const NucleusType& nucleus) { return nucleus.z == 47 ? Foil::silver : Foil::gold; }

GeigerMarsdenComparison compareBeamWithGeigerMarsden(const BeamCounts& counts, Foil foil) {
    // A measured angle is compared with the classes phi +- 2.5 degrees, and
    // every measured angle lies on a class boundary: each class counts at
    // its middle, as weighted lines, without moving a particle across a
    // boundary.
    std::vector<WeightedLine> lines;
    for (int i = 0; i < beamClasses; ++i) {
        const double middle = (i + 0.5) * beamClassDeg;
        const double precise = counts.nucleus[i] - counts.imprecise[i];
        if (precise > 0) lines.push_back({middle, precise, false, precise});
        if (counts.imprecise[i] > 0) lines.push_back({middle, counts.imprecise[i], true, counts.imprecise[i]});
    }
    return compareWithGeigerMarsden(geigerMarsdenTable(foil), lines);
}

}  // namespace kf
