/*
 * Sets measured counting rates beside two curves, 1/sin^4(phi/2) and a beam's weight per solid
 * angle, each scaled by a single factor. roundBeamLines reduces evaluated lines to angle and
 * weight; compareWithGeigerMarsden sorts these into a class per measured angle and fits. It needs
 * two passes, since no row can be scaled before the sums over the fitted rows are complete. The
 * two writers only format the finished comparison: the table in the language of its ToolTexts, the
 * CSV with fixed headings and notes.
 */
#include "tools/auswertung/geiger_marsden.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>

#include "tools/auswertung/report.h"

namespace kf {

namespace {

// Dividing by 360 instead of 180 halves the angle on the way to radians: 60 degrees gives sin(30°)
// = 0.5 and so 0.0625.
double sin4Half(double angleDeg) {
    const double s = std::sin(angleDeg * std::numbers::pi / 360.0);
    return s * s * s * s;
}

// For the CSV, hence without ToolTexts. The pattern must take exactly one double; text beyond 63
// characters is cut off.
std::string number(double value, const char* pattern) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, pattern, value);
    return buffer;
}

// Enough digits for counts from 3 to 10^5 and ratios near 20 to 40.
std::string shown(double value, const ToolTexts& t) {
    if (!std::isfinite(value)) return "—";
    return t.number(value, std::fabs(value) >= 1000 ? "%.0f" : std::fabs(value) >= 100 ? "%.1f" : "%.2f");
}

}  // namespace

// Both tables are built on first use and live until the program ends, so the returned reference
// may be kept. Counts must stay positive, because the fit takes their logarithm.
const std::vector<Scintillations>& geigerMarsdenTable(Foil foil) {
    // H. Geiger and E. Marsden, Phil. Mag. (6) 25, 604 (1913), Table II,
    // first series: counting rates corrected to one scale, not counts; the sources are named in docs/auswertung.md.
    static const std::vector<Scintillations> silver = {
        {150, 22.2}, {135, 27.4},  {120, 33.0}, {105, 47.3},   {75, 136},    {60, 320},
        {45, 989},   {37.5, 1760}, {30, 5260},  {22.5, 20300}, {15, 105400},
    };
    static const std::vector<Scintillations> gold = {
        {150, 33.1}, {135, 43.0},  {120, 51.9}, {105, 69.5},   {75, 211},    {60, 477},
        {45, 1435},  {37.5, 3300}, {30, 7800},  {22.5, 27300}, {15, 132000},
    };
    return foil == Foil::silver ? silver : gold;
}

// Evenly spaced p stand for rings of area 2 pi |p| dp, hence the weight: p = -20 counts twice as
// much as p = 10. A line with p = 0 adds to the number of lines but nothing to the weight.
std::vector<WeightedLine> roundBeamLines(const std::vector<LineEvaluation>& lines) {
    std::vector<WeightedLine> beam;
    for (const LineEvaluation& line : lines)
        if (line.simulated.angleDeg)
            beam.push_back({*line.simulated.angleDeg, std::fabs(line.setup.p), isImprecise(line.simulated)});
    return beam;
}

GeigerMarsdenComparison compareWithGeigerMarsden(const std::vector<Scintillations>& table,
                                                 const std::vector<WeightedLine>& beam) {
    GeigerMarsdenComparison result;
    // The whole beam, including lines that fall between classes: 26 degrees lies past the class 20
    // to 25 and before 27.5 to 32.5.
    result.lines = static_cast<int>(beam.size());
    // Filled in step with result.rows, so that index i means the same angle in the second pass.
    std::vector<double> perSolidAngle;
    double lawSum = 0.0, beamSum = 0.0;
    int lawTerms = 0, beamTerms = 0;
    for (const Scintillations& m : table) {
        GeigerMarsdenRow row;
        row.measured = m;
        row.countsSin4 = m.counts * sin4Half(m.angleDeg);
        // Clamped to the possible angles, so that a class near 0 or 180 gets the solid angle it
        // really covers.
        row.classFromDeg = std::max(0.0, m.angleDeg - comparisonHalfWidthDeg);
        row.classToDeg = std::min(180.0, m.angleDeg + comparisonHalfWidthDeg);
        row.fitted = m.angleDeg >= fitFromDeg && m.angleDeg <= fitToDeg;
        // Half-open [from, to), with 180 itself in a class that ends there.
        double weight = 0.0;
        for (const WeightedLine& line : beam) {
            const bool in = line.angleDeg >= row.classFromDeg &&
                            (line.angleDeg < row.classToDeg || (row.classToDeg == 180.0 && line.angleDeg <= 180.0));
            if (!in) continue;
            weight += line.weight;
            ++row.beamLines;
            row.beamImprecise = row.beamImprecise || line.imprecise;
        }
        // Classes of equal width cover unequal parts of the sphere, about 0.47 sr at 60 degrees
        // but 0.14 sr at 15, so bare weights could not be compared.
        const double solidAngle = 2.0 * std::numbers::pi *
                                  (std::cos(row.classFromDeg * std::numbers::pi / 180.0) -
                                   std::cos(row.classToDeg * std::numbers::pi / 180.0));
        perSolidAngle.push_back(weight / solidAngle);
        if (row.fitted) {
            // Logarithms make relative deviations count alike; on the plain rates the large counts
            // at small angles would dominate the fit.
            lawSum += std::log(row.countsSin4);
            ++lawTerms;
            // An empty class would bring in log 0 and spoil the mean, so beamFactor may rest on
            // fewer angles than lawFactor.
            if (perSolidAngle.back() > 0) {
                beamSum += std::log(m.counts) - std::log(perSolidAngle.back());
                ++beamTerms;
            }
        }
        result.rows.push_back(row);
    }
    result.lawFactor = lawTerms > 0 ? std::exp(lawSum / lawTerms) : 0.0;
    result.beamFactor = beamTerms > 0 ? std::exp(beamSum / beamTerms) : 0.0;
    for (std::size_t i = 0; i < result.rows.size(); ++i) {
        GeigerMarsdenRow& row = result.rows[i];
        // Also for rows outside the fitted range, where the curve is an extrapolation.
        row.law = result.lawFactor / sin4Half(row.measured.angleDeg);
        // Without weight in the class, or without any fitted class that has some, beam stays empty
        // and is written as a dash in the table and an empty field in the CSV.
        if (perSolidAngle[i] > 0 && beamTerms > 0) row.beam = result.beamFactor * perSolidAngle[i];
    }
    return result;
}

void writeGeigerMarsdenTable(std::ostream& out, const char* foilName, const std::string& beamText,
                             const GeigerMarsdenComparison& comparison, const ToolTexts& t) {
    out << t.tr(
               "Geiger und Marsden 1913 (Phil. Mag. 25, 604, Tabelle II), %s: Zählrate je gleicher Fläche des "
               "Schirms, alle Winkel auf einer Skala (relativ)",
               {foilName})
        << '\n';
    // Header and rows share these widths so the columns line up; the note follows outside them, as
    // it may be missing.
    auto cells = [](const std::array<std::string, 7>& c) {
        return padLeft(c[0], 5) + "  " + padLeft(c[1], 10) + "  " + padLeft(c[2], 11) + "  " + padLeft(c[3], 12) +
               "  " + padLeft(c[4], 11) + "  " + padLeft(c[5], 12) + "  " + padLeft(c[6], 12);
    };
    out << cells({"φ/°", "N", "N·sin⁴(φ/2)", "Rutherford", t.tr("Klasse/°"), t.tr("Programm"), t.tr("Programm/N")})
        << "  " << t.tr("Hinweis") << '\n';
    // Collected over the rows, so that a footnote appears below the table only if its mark was
    // used.
    bool imprecise = false, unfitted = false;
    for (const GeigerMarsdenRow& row : comparison.rows) {
        const std::string cls = t.number(row.classFromDeg, "%g") + "–" + t.number(row.classToDeg, "%g");
        std::string text =
            cells({t.number(row.measured.angleDeg, "%g"), shown(row.measured.counts, t), shown(row.countsSin4, t),
                   shown(row.law, t), cls, row.beam ? shown(*row.beam, t) : "—",
                   row.beam ? t.number(*row.beam / row.measured.counts, "%.2f") : "—"});
        std::string note;
        if (!row.fitted) {
            note = t.tr("nicht angepasst");
            unfitted = true;
        }
        if (row.beamImprecise) {
            note += (note.empty() ? "" : ", ") + t.tr("ungenau");
            imprecise = true;
        }
        if (!note.empty()) text += "  " + note;
        out << text << '\n';
    }
    out << t.tr(
               "Rutherford: A / sin⁴(φ/2) mit A = %s, ein Faktor, angepasst von %s° bis %s° (kleinste Quadrate "
               "der Logarithmen).",
               {shown(comparison.lawFactor, t), t.number(fitFromDeg, "%g"), t.number(fitToDeg, "%g")})
        << '\n'
        << t.tr(
               "Programm: %s, %s Linien, jede mit |p| gewichtet (ein runder Strahl); gezählt in einer Klasse φ ± %s° "
               "um jeden Winkel, durch ihren Raumwinkel 2π(cos φ₁ − cos φ₂) geteilt und mit einem Faktor über "
               "denselben Bereich angepasst.",
               {beamText, std::to_string(comparison.lines), t.number(comparisonHalfWidthDeg, "%g")})
        << '\n';
    if (unfitted) out << t.tr("nicht angepasst: außerhalb von 30° bis 150°, nur zum Vergleich gezeigt.") << '\n';
    if (imprecise)
        out << t.tr(
                   "ungenau: die Klasse enthält Linien mit einem Energiefehler über 1 % (fester Zeitschritt dicht am "
                   "Kern).")
            << '\n';
}

// Fields are not quoted, so no text may contain a comma; two notes are therefore joined with a
// semicolon, unlike in the table.
void writeGeigerMarsdenCsv(std::ostream& out, const GeigerMarsdenComparison& comparison) {
    out << "Winkel in Grad,Zaehlrate relativ,N mal sin4(phi/2),Rutherford angepasst,Klasse von in Grad,"
           "Klasse bis in Grad,Programm angepasst,Linien in der Klasse,Hinweis\n";
    for (const GeigerMarsdenRow& row : comparison.rows) {
        std::string note = row.fitted ? "" : "nicht angepasst";
        if (row.beamImprecise) note += std::string(note.empty() ? "" : "; ") + "ungenau (Energiefehler über 1 %)";
        out << number(row.measured.angleDeg, "%g") << ',' << number(row.measured.counts, "%g") << ','
            << number(row.countsSin4, "%.6g") << ',' << number(row.law, "%.6g") << ',' << number(row.classFromDeg, "%g")
            << ',' << number(row.classToDeg, "%g") << ',' << (row.beam ? number(*row.beam, "%.6g") : "") << ','
            << row.beamLines << ',' << note << '\n';
    }
}

}  // namespace kf
