#pragma once
// What a beam shows: its title, the table for the terminal, the CSV for a
// spreadsheet, the chart as SVG text and the figures beside it, the same in
// the tool and the page. Every figure says which energy it belongs to: the
// model's counts and Thomson's atom beside them the energy the model's
// force stands for, the real particle the panel's (see beam_law.h).
#include <ostream>
#include <string>
#include <vector>

#include "tools/auswertung/beam.h"
#include "tools/auswertung/beam_law.h"

namespace kf {

// "α-Teilchen an Gold, vx = 50 % (E = 9,5 MeV), 100000 Teilchen, Radius 231 fm, Saat 1913"
// In the language of t.
std::string beamTitle(const BeamSetup& setup, const ToolTexts& t = {});

struct BeamFigure {
    std::string label;
    std::string value;
};

// The shares beyond 90 degrees and the energies they belong to, as the
// tool prints them and the page lists them.
std::vector<BeamFigure> beamFigures(const BeamSetup& setup, const BeamLaw& law, const BeamCounts& counts,
                                    const ToolTexts& t = {});

// Whether the counts agree with the model's exact orbits within their
// errors, in one sentence; empty before any class can be judged.
std::string beamAgreementSentence(const BeamLaw& law, const BeamCounts& counts, const ToolTexts& t = {});

// What the mark of a class with few counts means.
std::string beamFewCountsNote(const ToolTexts& t = {});

void writeBeamTable(std::ostream& out, const BeamSetup& setup, const BeamCounts& counts, const ToolTexts& t = {});
// One row per 2.5-degree class: the counts of the nucleus with their
// error sqrt(n), of them the "ungenau" ones, the counts the exact orbits
// give, a real particle's by Rutherford's law and Thomson's atom's; comma
// separated, decimal point, the energies in the headings. The real
// particle's and Thomson's columns are empty for the electron.
void writeBeamCsv(std::ostream& out, const BeamSetup& setup, const BeamCounts& counts);
void writeBeamCsv(std::ostream& out, const BeamSetup& setup, const BeamLaw& law, const BeamCounts& counts);

// Two panels side by side: the nucleus's classes per solid angle on a
// logarithmic axis with their error bars beside the exact orbits, a real
// particle's law and Geiger and Marsden's counts, and the counts of the
// nucleus and of Thomson's atom per 10-degree class. Presentation
// attributes only (no style attribute or element), so that a page whose
// policy forbids inline styles shows it.
std::string beamChartSvg(const BeamSetup& setup, const BeamCounts& counts, const ToolTexts& t = {});
std::string beamChartSvg(const BeamSetup& setup, const BeamLaw& law, const BeamCounts& counts, const ToolTexts& t = {});

// The page's view of a beam as JSON with named fields: the title, the
// figures, the agreement, and a row per 10-degree class (its heading, the
// counts with their errors, marked when few).
std::string beamPageJson(const BeamSetup& setup, const BeamLaw& law, const BeamCounts& counts, const ToolTexts& t = {});

// Geiger and Marsden's Table II (silver and gold: angle, counts,
// counts * sin^4(phi/2)) as JSON for the page, its figures in the
// language of t.
std::string geigerMarsdenTableJson(const ToolTexts& t = {});

}  // namespace kf
