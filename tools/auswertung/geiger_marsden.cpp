/*
 * Sets simulated scattering angles against the rates Geiger and Marsden measured on silver and
 * gold foil. Evaluated lines first become a beam of weighted angles, either line by line or as
 * rings of the round beam; the comparison then sums that beam in a class around each measured
 * angle, divides by solid angle and fits one factor. Lines from several files are first filtered
 * by particle and nucleus and grouped by vx, so that each group gets its own comparison. The
 * remaining functions turn a finished comparison into table cells, sentences, console text or CSV.
 */
#include "tools/auswertung/geiger_marsden.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>

#include "core/scene_constants.h"
#include "platform/text.h"
#include "tools/auswertung/report.h"

namespace kf {

namespace {

// Dividing by 360 instead of 180 halves the angle and converts it to radians in one step: 60°
// gives sin 30° = 0.5 and so 0.0625. The result is 0 at 0°, so a caller that divides by it needs
// an angle above 0.
double sin4Half(double angleDeg) {
    const double s = std::sin(angleDeg * std::numbers::pi / 360.0);
    return s * s * s * s;
}

// Bypasses ToolTexts, so CSV numbers do not depend on the chosen language. Output beyond 63
// characters would be cut.
std::string number(double value, const char* pattern) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, pattern, value);
    return buffer;
}

// Enough digits for counts from 3 to 10^5 and ratios near 20 to 40.
std::string shown(double value, const ToolTexts& t) {
    // Also catches NaN, which would fail both size tests below and end up in the "%.2f" pattern.
    if (!std::isfinite(value)) return "—";
    // The size is tested before rounding: 22.2 becomes 22.20, 136 becomes 136.0 and 5260 stays
    // 5260.
    return t.number(value, std::fabs(value) >= 1000 ? "%.0f" : std::fabs(value) >= 100 ? "%.1f" : "%.2f");
}

}  // namespace

// The tables are built on first use and live until the program ends, so the returned reference
// stays valid.
const std::vector<Scintillations>& geigerMarsdenTable(Foil foil) {
    // H. Geiger and E. Marsden, Phil. Mag. (6) 25, 604 (1913), Table II,
    // first series: counting rates corrected to one scale, not counts; the sources are named in docs/auswertung.md.
    static const std::vector<Scintillations> silver = {
        {150, 22.2}, {135, 27.4},  {120, 33.0}, {105, 47.3},   {75, 136},    {60, 320},
        {45, 989},   {37.5, 1760}, {30, 5260},  {22.5, 20300}, {15, 105400},
    };
    // Must keep the same angles in the same order as silver, because geigerMarsdenTableII pairs
    // the two lists by index.
    static const std::vector<Scintillations> gold = {
        {150, 33.1}, {135, 43.0},  {120, 51.9}, {105, 69.5},   {75, 211},    {60, 477},
        {45, 1435},  {37.5, 3300}, {30, 7800},  {22.5, 27300}, {15, 132000},
    };
    // Any value other than silver selects gold.
    return foil == Foil::silver ? silver : gold;
}

// Gold supplies the angle column and the row count for both foils. At 60° the products are 320 ·
// 0.0625 = 20.0 for silver and 477 · 0.0625 = 29.8 for gold; Rutherford's law would make each
// product column constant.
TextTable geigerMarsdenTableII(const ToolTexts& t) {
    TextTable table;
    table.headings = {"φ/°", t.tr("N (Silber)"), t.tr("N·sin⁴(φ/2) (Silber)"), t.tr("N (Gold)"),
                      t.tr("N·sin⁴(φ/2) (Gold)")};
    const auto& silver = geigerMarsdenTable(Foil::silver);
    const auto& gold = geigerMarsdenTable(Foil::gold);
    for (std::size_t i = 0; i < gold.size(); ++i)
        table.rows.push_back({t.number(gold[i].angleDeg, "%g"), t.number(silver[i].counts, "%g"),
                              t.number(silver[i].counts * sin4Half(silver[i].angleDeg), "%.1f"),
                              t.number(gold[i].counts, "%g"),
                              t.number(gold[i].counts * sin4Half(gold[i].angleDeg), "%.1f")});
    return table;
}

// In a beam of even density a thin ring at radius |p| has an area proportional to |p|, hence the
// weight. This holds for lines evenly spaced in p. The scale of the weights is irrelevant, since
// the later fit divides it out. Lines without a simulated angle are dropped.
std::vector<WeightedLine> roundBeamLines(const std::vector<LineEvaluation>& lines) {
    std::vector<WeightedLine> beam;
    for (const LineEvaluation& line : lines)
        if (line.simulated.angleDeg)
            beam.push_back({*line.simulated.angleDeg, std::fabs(line.setup.p), isImprecise(line.simulated), 1.0});
    return beam;
}

namespace {

// The finest angle a ring is cut into, and the most pieces it gets.
constexpr double ringStepDeg = 0.05;
// Keeps a ring divided even where the angle hardly changes across it.
constexpr int minRingPieces = 8;
// Bounds the number of exact curve evaluations for one ring.
constexpr int maxRingPieces = 2000;

// Takes the setup by value, so changing p leaves the caller's copy alone. Empty if the exact curve
// has no scattering angle at this b.
std::optional<double> exactAngleAt(LineSetup setting, double b) {
    setting.p = b;
    return exactCurvePoint(setting).exactDeg;
}

}  // namespace

// Gives each distinct |p| the ring of the beam that reaches halfway to its neighbours, and spreads
// the ring's area over the angles of the exact curve rather than using the simulated angle. The
// setup of the first line serves for all rings, so the lines passed in must share particle,
// nucleus and vx.
std::vector<WeightedLine> ringBeamLines(const std::vector<LineEvaluation>& lines) {
    std::vector<WeightedLine> beam;
    if (lines.empty()) return beam;
    // One distinct |p| with the number of lines that have it; a single imprecise line marks the
    // whole ring.
    struct Ring {
        double b = 0.0;
        int lines = 0;
        bool imprecise = false;
    };
    std::vector<Ring> rings;
    // Sorting pointers leaves the caller's order alone and avoids copying the evaluations.
    std::vector<const LineEvaluation*> sorted;
    for (const LineEvaluation& line : lines) sorted.push_back(&line);
    // Puts equal |p| next to each other, so the merging below need only look at the last ring, and
    // gives the ring borders their neighbours.
    std::sort(sorted.begin(), sorted.end(), [](const LineEvaluation* a, const LineEvaluation* b) {
        return std::fabs(a->setup.p) < std::fabs(b->setup.p);
    });
    for (const LineEvaluation* line : sorted) {
        const double b = std::fabs(line->setup.p);
        // The comparison is exact: p = 20 and p = −20 share one ring with two lines. Without
        // merging, the middle one of three equal radii would get zero area, and the share below
        // would divide by it.
        if (rings.empty() || rings.back().b != b) rings.push_back({b});
        rings.back().lines += 1;
        rings.back().imprecise = rings.back().imprecise || isImprecise(line->simulated);
    }
    const LineSetup setting = lines.front().setup;
    // A single radius has no neighbour to set a width, and the border formulas below read a second
    // ring. All its lines therefore go to one angle; the weight needs no area, as the fit removes
    // its scale.
    if (rings.size() == 1) {
        if (const auto angle = exactAngleAt(setting, rings[0].b))
            beam.push_back({*angle, rings[0].b, rings[0].imprecise, static_cast<double>(rings[0].lines)});
        return beam;
    }
    // The outermost ring may not reach past the largest impact parameter.
    const double edge = physics::maxImpactParameter;
    for (std::size_t k = 0; k < rings.size(); ++k) {
        // The first and last ring extend outwards by half the distance to their only neighbour.
        // Radii 10, 20 and 40 give the rings 5 to 15, 15 to 30 and 30 to 50, the last one cut at
        // the edge if that is smaller. Radii 1 and 10 would start at −3.5, which becomes 0.
        const double inner =
            k > 0 ? (rings[k - 1].b + rings[k].b) / 2 : std::max(0.0, rings[0].b - (rings[1].b - rings[0].b) / 2);
        const double outer = k + 1 < rings.size() ? (rings[k].b + rings[k + 1].b) / 2
                                                  : std::min(edge, rings[k].b + (rings[k].b - rings[k - 1].b) / 2);
        // The factor π is left out here and in the pieces, so it cancels in the share and only
        // scales the weights.
        const double area = outer * outer - inner * inner;
        const auto from = exactAngleAt(setting, inner), to = exactAngleAt(setting, outer);
        // If a border has no angle, the spread is unknown and taken as the full 180°, which leads
        // to the maximum number of pieces.
        const double spread = from && to ? std::fabs(*from - *to) : 180.0;
        // A spread of 3° gives 60 pieces, one of 0.1° would give 2 and is raised to 8.
        const int pieces = std::clamp(static_cast<int>(std::ceil(spread / ringStepDeg)), minRingPieces, maxRingPieces);
        for (int j = 0; j < pieces; ++j) {
            // The pieces are equally wide in radius, not equal in area, so each one is weighted by
            // r1² − r0².
            const double r0 = inner + (outer - inner) * j / pieces, r1 = inner + (outer - inner) * (j + 1) / pieces;
            const auto angle = exactAngleAt(setting, (r0 + r1) / 2);
            // Its share of the count is lost as well, so the counts of a beam can add up to less
            // than its number of lines.
            if (!angle) continue;  // bound: that part of the ring never leaves
            // The shares of a complete ring add up to 1, so it contributes as many counts as it
            // has lines. A ring from 0 to 2 cut at 1 has the shares 1/4 and 3/4.
            const double share = (r1 * r1 - r0 * r0) / area;
            beam.push_back({*angle, r1 * r1 - r0 * r0, rings[k].imprecise, share * rings[k].lines});
        }
    }
    return beam;
}

// Works in two passes, because both factors must be known before any row can get its law and beam
// values. The law is fitted to the measurement alone, the beam separately to the same rows.
// Measured counts and angles must be above 0 for the logarithms. An empty beam leaves the beam
// columns empty but still yields the law.
GeigerMarsdenComparison compareWithGeigerMarsden(const std::vector<Scintillations>& table,
                                                 const std::vector<WeightedLine>& beam) {
    GeigerMarsdenComparison result;
    double counted = 0.0;
    for (const WeightedLine& line : beam) counted += line.count;
    // Ring pieces carry fractions of a line, so the sum is rounded to get back a whole number.
    result.lines = static_cast<int>(std::lround(counted));
    std::vector<double> perSolidAngle;
    double lawSum = 0.0, beamSum = 0.0;
    int lawTerms = 0, beamTerms = 0;
    for (const Scintillations& m : table) {
        GeigerMarsdenRow row;
        row.measured = m;
        row.countsSin4 = m.counts * sin4Half(m.angleDeg);
        // Cutting the class at 0° and 180° keeps the solid angle below to the part of the sphere
        // that exists.
        row.classFromDeg = std::max(0.0, m.angleDeg - comparisonHalfWidthDeg);
        row.classToDeg = std::min(180.0, m.angleDeg + comparisonHalfWidthDeg);
        // Both ends of the range belong to the fit. Rows outside it still get law and beam values,
        // extrapolated with the fitted factors.
        row.fitted = m.angleDeg >= fitFromDeg && m.angleDeg <= fitToDeg;
        // Half-open [from, to), with 180 itself in a class that ends there.
        double weight = 0.0;
        // Each class looks at the whole beam on its own: where classes overlap a line counts in
        // both, and between classes it counts in none.
        for (const WeightedLine& line : beam) {
            const bool in = line.angleDeg >= row.classFromDeg &&
                            (line.angleDeg < row.classToDeg || (row.classToDeg == 180.0 && line.angleDeg <= 180.0));
            if (!in) continue;
            weight += line.weight;
            row.beamCount += line.count;
            row.beamImprecise = row.beamImprecise || line.imprecise;
        }
        // The measured rates are per equal area of the screen, so the weight must be taken per
        // solid angle. A band from 60° to 90° has 2π(0.5 − 0) ≈ 3.14.
        const double solidAngle = 2.0 * std::numbers::pi *
                                  (std::cos(row.classFromDeg * std::numbers::pi / 180.0) -
                                   std::cos(row.classToDeg * std::numbers::pi / 180.0));
        // Filled for every row, fitted or not, so that its index matches result.rows in the second
        // pass.
        perSolidAngle.push_back(weight / solidAngle);
        if (row.fitted) {
            // Least squares on the logarithms with one free factor reduces to the mean of the
            // logarithms, which is the geometric mean of N·sin⁴: products of 20 and 45 would give
            // A = 30. Each row thus counts by its ratio, and the huge rates at small angles do not
            // dominate.
            lawSum += std::log(row.countsSin4);
            ++lawTerms;
            // An empty class would add the logarithm of 0. It is left out of the beam fit only;
            // the law keeps the row.
            if (perSolidAngle.back() > 0) {
                beamSum += std::log(m.counts) - std::log(perSolidAngle.back());
                ++beamTerms;
            }
        }
        result.rows.push_back(row);
    }
    // 0 stands for a fit without any rows and avoids dividing by zero.
    result.lawFactor = lawTerms > 0 ? std::exp(lawSum / lawTerms) : 0.0;
    result.beamFactor = beamTerms > 0 ? std::exp(beamSum / beamTerms) : 0.0;
    for (std::size_t i = 0; i < result.rows.size(); ++i) {
        GeigerMarsdenRow& row = result.rows[i];
        row.law = result.lawFactor / sin4Half(row.measured.angleDeg);
        // The beam value stays empty for a class without weight, and for all classes if no fitted
        // class had any, since there is then no factor.
        if (perSolidAngle[i] > 0 && beamTerms > 0) {
            row.beam = result.beamFactor * perSolidAngle[i];
            // Poisson: the relative error is 1/√n, so 4 lines in the class give half the value.
            // With rings n may be a fraction, and below 1 the error exceeds the value.
            if (row.beamCount > 0) row.beamError = *row.beam / std::sqrt(row.beamCount);
        }
    }
    return result;
}

// Splits the lines into those that cannot be compared with this foil, kept with file and number
// for leftOutSentences, and groups of equal vx, because the shape of the exact curve depends on
// the speed and each group needs its own rings and fit.
ClassComparison compareClassWithGeigerMarsden(const std::vector<ClassLine>& lines, Foil foil) {
    // Atomic numbers of gold and silver.
    const int foilZ = foil == Foil::gold ? 79 : 47;
    ClassComparison result;
    // A group while it is being collected; the file names are kept only to count the distinct
    // ones.
    struct Building {
        LineSetup setting;
        std::vector<LineEvaluation> lines;
        std::vector<std::string> files;
    };
    std::vector<Building> groups;
    for (const ClassLine& line : lines) {
        const LineSetup& s = line.evaluation.setup;
        std::optional<LeftOutReason> reason;
        // The charge is tested first, so an electron at another nucleus is reported as an
        // electron.
        if (s.particle.charge < 0)
            reason = LeftOutReason::electron;
        else if (s.nucleus.z != foilZ)
            reason = LeftOutReason::otherNucleus;
        if (reason) {
            const Text& nucleus = s.nucleus.name;
            // File, reason and nucleus together form the key. One file can therefore have several
            // entries, each listing its line numbers in the order of the input.
            auto same = [&](const LeftOutLines& l) {
                return l.file == line.file && l.reason == *reason && l.nucleus == nucleus;
            };
            auto it = std::find_if(result.leftOut.begin(), result.leftOut.end(), same);
            if (it == result.leftOut.end())
                it = result.leftOut.insert(result.leftOut.end(), {line.file, *reason, nucleus, {}});
            it->numbers.push_back(line.number);
            continue;
        }
        // Equality of vx is exact. The setup of the first line found stands for the whole group.
        auto it = std::find_if(groups.begin(), groups.end(), [&](const Building& g) { return g.setting.vx == s.vx; });
        if (it == groups.end()) it = groups.insert(groups.end(), {s, {}, {}});
        it->lines.push_back(line.evaluation);
        if (std::find(it->files.begin(), it->files.end(), line.file) == it->files.end()) it->files.push_back(line.file);
    }
    // Orders the output by speed, whatever order the files came in.
    std::sort(groups.begin(), groups.end(),
              [](const Building& a, const Building& b) { return a.setting.vx < b.setting.vx; });
    for (const Building& g : groups)
        result.groups.push_back({g.setting, static_cast<int>(g.lines.size()), static_cast<int>(g.files.size()),
                                 compareWithGeigerMarsden(geigerMarsdenTable(foil), ringBeamLines(g.lines))});
    return result;
}

namespace {

// Numbers 3, 5 and 8 become "3, 5, 8"; an empty list gives an empty text.
std::string numberList(const std::vector<int>& numbers) {
    std::string text;
    for (std::size_t i = 0; i < numbers.size(); ++i) text += (i ? ", " : "") + std::to_string(numbers[i]);
    return text;
}

}  // namespace

// Yields one sentence per entry, in the order in which the entries arose. Singular and plural are
// complete sentences of their own, so a translation need not assemble grammar from parts.
std::vector<std::string> leftOutSentences(const ClassComparison& comparison, Foil foil, const ToolTexts& t) {
    const std::string foilName = t.name(foil == Foil::gold ? "Gold" : "Silber");
    std::vector<std::string> out;
    for (const LeftOutLines& l : comparison.leftOut) {
        const bool one = l.numbers.size() == 1;
        const std::string numbers = numberList(l.numbers);
        if (l.reason == LeftOutReason::electron)
            out.push_back(one ? t.tr("Nicht gezählt: %s, Linie %s, ein Elektron (Geiger und Marsden zählten "
                                     "α-Teilchen).",
                                     {l.file, numbers})
                              : t.tr("Nicht gezählt: %s, Linien %s, Elektronen (Geiger und Marsden zählten "
                                     "α-Teilchen).",
                                     {l.file, numbers}));
        else
            out.push_back(one ? t.tr("Nicht gezählt: %s, Linie %s, an %s (verglichen wird mit der Folie aus %s).",
                                     {l.file, numbers, t.name(l.nucleus), foilName})
                              : t.tr("Nicht gezählt: %s, Linien %s, an %s (verglichen wird mit der Folie aus %s).",
                                     {l.file, numbers, t.name(l.nucleus), foilName}));
    }
    return out;
}

// The single line is tested first: it can only come from one file, so the file count needs no
// mention there.
std::string groupHeading(const GeigerMarsdenGroup& group, const ToolTexts& t) {
    const LineSetup& s = group.setting;
    const std::string vx = t.number(s.vx, "%g");
    const std::string particle = t.name(s.particle.name), nucleus = t.name(s.nucleus.name);
    const std::string lines = std::to_string(group.lines), files = std::to_string(group.files);
    if (group.lines == 1) return t.tr("%s an %s, vx %s %: 1 Linie", {particle, nucleus, vx});
    if (group.files == 1) return t.tr("%s an %s, vx %s %: %s Linien aus 1 Datei", {particle, nucleus, vx, lines});
    return t.tr("%s an %s, vx %s %: %s Linien aus %s Dateien", {particle, nucleus, vx, lines, files});
}

// writeGeigerMarsdenTable addresses these columns by index, 5 for the beam and 8 for the note, so
// a change of order here must be followed there. Missing beam values are empty cells, not dashes.
TextTable geigerMarsdenCells(const GeigerMarsdenComparison& comparison, const std::string& beamHeading,
                             const ToolTexts& t) {
    TextTable table;
    table.headings = {"φ/°",       "N", "N·sin⁴(φ/2)",  "Rutherford",   t.tr("Klasse/°"),
                      beamHeading, "±", t.tr("Linien"), t.tr("Hinweis")};
    for (const GeigerMarsdenRow& row : comparison.rows) {
        std::vector<std::string> notes;
        if (!row.fitted) notes.push_back(t.tr("nicht angepasst"));
        if (row.few()) notes.push_back(t.tr("wenige Linien"));
        if (row.beamImprecise) notes.push_back(t.tr("ungenau"));
        std::string note;
        for (const std::string& n : notes) note += (note.empty() ? "" : ", ") + n;
        table.rows.push_back({t.number(row.measured.angleDeg, "%g"), shown(row.measured.counts, t),
                              shown(row.countsSin4, t), shown(row.law, t),
                              t.number(row.classFromDeg, "%g") + "–" + t.number(row.classToDeg, "%g"),
                              row.beam ? shown(*row.beam, t) : "", row.beamError ? shown(*row.beamError, t) : "",
                              row.beamCount > 0 ? t.number(row.beamCount, "%.1f") : "", note});
    }
    return table;
}

std::string evenBeamSentence(const std::string& beamText, int lines, const ToolTexts& t) {
    return t.tr(
        "Programm: %s, %s Linien, jede mit |p| gewichtet (ein runder Strahl); gezählt in einer Klasse φ ± %s° um "
        "jeden Winkel, durch ihren Raumwinkel 2π(cos φ₁ − cos φ₂) geteilt und mit einem Faktor über denselben "
        "Bereich angepasst.",
        {beamText, std::to_string(lines), t.number(comparisonHalfWidthDeg, "%g")});
}

// A lone line gets its own wording because it has no neighbours to bound a ring; ringBeamLines
// then counts it at one angle. The values are listed in the order of the placeholders, which
// differs between the two wordings: the plural starts with the number of lines.
std::string ringBeamSentence(int lines, LinesNamed named, const ToolTexts& t) {
    const std::string half = t.number(comparisonHalfWidthDeg, "%g"), from = t.number(fitFromDeg, "%g"),
                      to = t.number(fitToDeg, "%g");
    if (lines == 1)
        return named == LinesNamed::program
                   ? t.tr(
                         "Programm: 1 Linie, für einen schmalen Ring des Strahls bei ihrem |p|, gezählt bei dem "
                         "Winkel, den die exakte Bahn ihr gibt, in einer Klasse φ ± %s° um jeden Winkel, durch "
                         "ihren Raumwinkel 2π(cos φ₁ − cos φ₂) geteilt und mit einem Faktor über %s° bis %s° "
                         "angepasst.",
                         {half, from, to})
                   : t.tr(
                         "Eure Linien: 1 Linie, für einen schmalen Ring des Strahls bei ihrem |p|, gezählt bei "
                         "dem Winkel, den die exakte Bahn ihr gibt, in einer Klasse φ ± %s° um jeden Winkel, durch "
                         "ihren Raumwinkel 2π(cos φ₁ − cos φ₂) geteilt und mit einem Faktor über %s° bis %s° "
                         "angepasst.",
                         {half, from, to});
    const std::string n = std::to_string(lines);
    return named == LinesNamed::program
               ? t.tr(
                     "Programm: %s Linien, jede für den Ring des Strahls bis halbwegs zu ihren Nachbarn (die "
                     "nächsten |p|), seine Fläche über die Winkel verteilt, die die exakte Bahn seinen "
                     "Stoßparametern gibt; gezählt in einer Klasse φ ± %s° um jeden Winkel, durch ihren Raumwinkel "
                     "2π(cos φ₁ − cos φ₂) geteilt und mit einem Faktor über %s° bis %s° angepasst.",
                     {n, half, from, to})
               : t.tr(
                     "Eure Linien: %s Linien, jede für den Ring des Strahls bis halbwegs zu ihren Nachbarn (die "
                     "nächsten |p|), seine Fläche über die Winkel verteilt, die die exakte Bahn seinen "
                     "Stoßparametern gibt; gezählt in einer Klasse φ ± %s° um jeden Winkel, durch ihren Raumwinkel "
                     "2π(cos φ₁ − cos φ₂) geteilt und mit einem Faktor über %s° bis %s° angepasst.",
                     {n, half, from, to});
}

// Prints the cells with an added ratio column, then the explanations. The remarks on single notes
// appear only if some row carries that note.
void writeGeigerMarsdenTable(std::ostream& out, const char* foilName, const std::string& beamSentence,
                             const GeigerMarsdenComparison& comparison, const ToolTexts& t) {
    out << t.tr(
               "Geiger und Marsden, Phil. Mag. (6) 25, 604 (1913), Tabelle II, %s: Zählrate je gleicher Fläche des "
               "Schirms, alle Winkel auf einer Skala (relativ)",
               {foilName})
        << '\n';
    const TextTable cells = geigerMarsdenCells(comparison, t.tr("Programm"), t);
    // φ, N, N·sin⁴, Rutherford, class, beam, ±, lines, then Programm/N before the note.
    const std::size_t widths[] = {5, 10, 11, 12, 11, 12, 10, 7, 12};
    // Also formats the heading, so that both line up. The first eight cells are padded, the ratio
    // comes ninth, and the note goes last without padding because its length varies.
    auto line = [&](const std::vector<std::string>& c, const std::string& ratio) {
        std::string text;
        for (std::size_t i = 0; i < 8; ++i) text += (i ? "  " : "") + padLeft(c[i], widths[i]);
        text += "  " + padLeft(ratio, widths[8]);
        if (!c[8].empty()) text += "  " + c[8];
        return text;
    };
    out << line(cells.headings, t.tr("Programm/N")) << '\n';
    bool imprecise = false, unfitted = false, few = false;
    for (std::size_t i = 0; i < comparison.rows.size(); ++i) {
        const GeigerMarsdenRow& row = comparison.rows[i];
        std::vector<std::string> c = cells.rows[i];
        // Changes only the row's copy, so an empty class reads as a dash here while the shared
        // cells stay empty.
        if (!row.beam) c[5] = "—";
        // A ratio of 1.00 means that the fitted program value equals the measured rate.
        out << line(c, row.beam ? t.number(*row.beam / row.measured.counts, "%.2f") : "—") << '\n';
        unfitted = unfitted || !row.fitted;
        few = few || row.few();
        imprecise = imprecise || row.beamImprecise;
    }
    out << t.tr(
               "Rutherford: A / sin⁴(φ/2) mit A = %s, ein Faktor, angepasst von %s° bis %s° (kleinste Quadrate "
               "der Logarithmen).",
               {shown(comparison.lawFactor, t), t.number(fitFromDeg, "%g"), t.number(fitToDeg, "%g")})
        << '\n'
        << beamSentence << '\n'
        << t.tr(
               "±: die statistische Unsicherheit Programm / √n (Poisson), n = Linien in der Klasse; eine leere "
               "Klasse steht als —.")
        << '\n';
    if (unfitted) out << t.tr("nicht angepasst: außerhalb von 30° bis 150°, nur zum Vergleich gezeigt.") << '\n';
    if (few)
        out << t.tr("wenige Linien: weniger als %s Linien in der Klasse, die Unsicherheit ist größer als 30 %.",
                    {t.number(fewCounts, "%g")})
            << '\n';
    if (imprecise)
        out << t.tr(
                   "ungenau: die Klasse enthält Linien mit einem Energiefehler über 1 % (fester Zeitschritt dicht am "
                   "Kern).")
            << '\n';
}

// Texts are fixed and numbers go through number(), so the output is the same in every language.
// Several groups can go into one file by asking for the heading only once; group must then be
// non-empty in all calls or in none, or the column counts differ.
void writeGeigerMarsdenCsv(std::ostream& out, const GeigerMarsdenComparison& comparison, bool withHeading,
                           const std::string& group) {
    if (withHeading)
        out << "Winkel in Grad,Zaehlrate relativ,N mal sin4(phi/2),Rutherford angepasst,Klasse von in Grad,"
               "Klasse bis in Grad,Programm angepasst,Linien in der Klasse,Hinweis,Programm Unsicherheit"
            << (group.empty() ? "" : ",Gruppe") << '\n';
    for (const GeigerMarsdenRow& row : comparison.rows) {
        std::string note = row.fitted ? "" : "nicht angepasst";
        // Notes are joined by semicolons because the field is written unquoted, and a comma would
        // split it into two columns.
        if (row.few()) note += std::string(note.empty() ? "" : "; ") + "wenige Linien";
        if (row.beamImprecise) note += std::string(note.empty() ? "" : "; ") + "ungenau (Energiefehler über 1 %)";
        // The order must match the heading, with the uncertainty after the note. A class without a
        // beam value leaves its fields empty, so the number of columns stays the same.
        out << number(row.measured.angleDeg, "%g") << ',' << number(row.measured.counts, "%g") << ','
            << number(row.countsSin4, "%.6g") << ',' << number(row.law, "%.6g") << ',' << number(row.classFromDeg, "%g")
            << ',' << number(row.classToDeg, "%g") << ',' << (row.beam ? number(*row.beam, "%.6g") : "") << ','
            << number(row.beamCount, "%.6g") << ',' << note << ','
            << (row.beamError ? number(*row.beamError, "%.6g") : "");
        // A group text may contain commas, as those from groupHeading do, hence csvField.
        if (!group.empty()) out << ',' << csvField(group);
        out << '\n';
    }
}

}  // namespace kf
