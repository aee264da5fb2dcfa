#pragma once
// The beam ("Strahl"): many particles with impact parameters drawn over
// the area of a round beam, each run through the program's own integrator,
// counted on a detector ring in angle classes; beside it the same beam
// through Thomson's atom. No files and no plotting library: the tool, the
// tests and the page's module share it.
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "core/app.h"
#include "core/simulation_state.h"
#include "platform/null_platform.h"
#include "tools/auswertung/geiger_marsden.h"
#include "tools/auswertung/tool_texts.h"

namespace kf {

constexpr long beamMinParticles = 100;
constexpr long beamMaxParticles = 1'000'000;
constexpr long beamDefaultParticles = 100'000;
constexpr double beamMaxRadiusFm = 231.0;  // the widest p the program takes
constexpr std::uint64_t beamDefaultSeed = 1913;
constexpr std::uint64_t beamMaxSeed = 4'294'967'295;

// Fine enough that a class centred on each of Geiger and Marsden's angles
// (15, 22.5, 30, 37.5 ... 150, +-2.5 degrees) is a sum of whole classes.
constexpr double beamClassDeg = 2.5;
constexpr int beamClasses = 72;

struct BeamSetup {
    ParticleType particle = particleTable(2);
    NucleusType nucleus = nucleusTable(4);
    double vx = 50.0;  // % of vmax
    long particles = beamDefaultParticles;
    double radiusFm = beamMaxRadiusFm;
    std::uint64_t seed = beamDefaultSeed;
};

// Why a beam cannot be run, in the language of t (German for the form);
// empty when it can.
std::optional<std::string> beamSetupProblem(const BeamSetup& setup, const ToolTexts& t = {});

// Particle `index` (0 .. particles - 1) of the beam: its distance from the
// axis, uniform over the beam's area (R sqrt(u)), from a hash of the seed
// and the index alone, so any split of the beam over threads or workers
// gives the same particles.
double beamImpactFm(const BeamSetup& setup, long index);

// The class of an angle in degrees: [2.5 i, 2.5 i + 2.5), 180 in the last.
int beamClassOf(double angleDeg);

// Thomson's atom takes the energy the model's force stands for (see
// BeamRunner).
struct BeamCounts {
    std::array<double, beamClasses> nucleus{};    // particles that left the drawing area, by angle
    std::array<double, beamClasses> imprecise{};  // of those, the ones marked "ungenau"
    std::array<double, beamClasses> thomson{};    // the same particles through Thomson's atom (alpha only)
    double done = 0;                              // particles run
    double hitNucleus = 0;                        // the step landed on the nucleus or overflowed
    double bound = 0;                             // still inside after the integrator's pass limit
    double passes = 0;                            // integrator passes, for the speed figures
    double thomsonLargestDeg = 0;                 // the largest deflection in Thomson's atom so far
};

void addCounts(BeamCounts& total, const BeamCounts& part);

// The share of the run particles turned beyond 90 degrees (classes from 90
// on); 0 before any has run.
double shareBeyond90(const std::array<double, beamClasses>& classes, double done);

// One App to run particles on, reused from particle to particle.
class BeamRunner {
public:
    explicit BeamRunner(const BeamSetup& setup);
    // Runs particles first .. last - 1 and adds them to counts.
    void run(long first, long last, BeamCounts& counts);

private:
    BeamSetup setup_;
    NullPlatform platform_;
    App app_{platform_};
    double atomRadiusFm_ = 0.0;
    // Thomson's atom takes the energy the model's force stands for, so that
    // its counts and the nucleus's are of one beam (see beamEnergies).
    double thomsonMeV_ = 0.0;
};

// The whole beam natively, split over `threads` threads (0: one per core).
BeamCounts runBeam(const BeamSetup& setup, unsigned threads = 0);

// Geiger and Marsden's foil for the nucleus: silver for silver, gold for
// the others (they measured only these two).
Foil beamFoil(const NucleusType& nucleus);

// The beam set beside Geiger and Marsden's counts, as `geiger-marsden`
// sets its own beam: the one place the page and the tool make that
// comparison, so a change to it reaches both.
GeigerMarsdenComparison compareBeamWithGeigerMarsden(const BeamCounts& counts, Foil foil);

}  // namespace kf
