#include "tools/auswertung/report.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>

#include "platform/text.h"

namespace kf {

namespace {

const char* const notFinite = "—";

std::string format(const char* pattern, double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, pattern, value);
    return buffer;
}

std::string fixed(double value, int decimals) {
    if (!std::isfinite(value)) return notFinite;
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
    std::string text = buffer;
    if (text.starts_with('-') && text.find_first_not_of("-0.") == std::string::npos)
        text.erase(0, 1);  // no "-0.00" for a value that rounds to zero
    return text;
}

// Columns are counted in characters, not bytes: the headings hold
// theta, Delta and the degree sign.
std::size_t displayWidth(const std::string& text) {
    std::size_t width = 0;
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80) ++width;
    return width;
}

std::string padRight(const std::string& text, std::size_t width) {
    const std::size_t w = displayWidth(text);
    return w >= width ? text : text + std::string(width - w, ' ');
}

// A spreadsheet takes an empty cell better than a dash for a value that
// is not a number.
std::string csvNumber(const char* pattern, double value) { return std::isfinite(value) ? format(pattern, value) : ""; }

constexpr std::size_t csvColumns = 19;

const char* const noAngleBound = "gebunden";
const char* const imprecise = "ungenau";
const char* const noAngleHit = "Kern getroffen";

std::string simulatedAngle(const SimulatedLine& line, int decimals, const ToolTexts& t = {}) {
    if (line.angleDeg) return fixed(*line.angleDeg, decimals);
    return t.tr(line.end == SimulatedEnd::hitNucleus ? noAngleHit : noAngleBound);
}

std::string exactAngle(const ExactLine& line, int decimals, const ToolTexts& t = {}) {
    return line.angleDeg ? fixed(*line.angleDeg, decimals) : t.tr(noAngleBound);
}

std::string energyChangePercent(double change) {
    if (!std::isfinite(change)) return notFinite;
    const double percent = change * 100.0;
    // A near miss of the nucleus can throw the energy off by millions of
    // per cent; those get an exponent instead of a column-wide number.
    return format(std::fabs(percent) < 1000.0 ? "%+.4f" : "%+.2e", percent);
}

struct Column {
    const char* heading;
    bool leftAligned;
};

const Column tableColumns[] = {
    {"Nr", false},
    {"Farbe", true},
    {"Teilchen", true},
    {"Kern", true},
    {"vx/%", false},
    {"E/MeV", false},
    {"p/fm", false},
    {"Schritte", false},
    {"Austritt", true},
    {"θ Sim/°", false},
    {"θ exakt/°", false},
    {"rmin Sim/fm", false},
    {"rmin exakt/fm", false},
    {"ΔE/E Sim/%", false},
    {"θ Rutherford/°", false},
    {"θ real/°", false},
    {"rmin real/fm", false},
    {"Hinweis", true},
};
constexpr std::size_t columnCount = std::size(tableColumns);

// Numbers with the decimal separator of t, words in its language.
std::vector<std::string> textCells(const TableRow& row, const ToolTexts& t) {
    const LineSetup& s = row.setup;
    std::vector<std::string> cells = {
        std::to_string(row.number), std::to_string(row.colour) + " " + t.tr(colourName(row.colour)),
        t.name(s.particle.name),    nucleusLabel(s.nucleus, t),
        t.decimal(fixed(s.vx, 3)),  row.evaluation ? t.decimal(fixed(row.evaluation->ekin, 3)) : "-",
        t.decimal(fixed(s.p, 3)),
    };
    if (!row.evaluation) {
        cells.push_back(t.tr("leer"));
        while (cells.size() < columnCount) cells.push_back("-");
        return cells;
    }
    const LineEvaluation& e = *row.evaluation;
    cells.push_back(std::to_string(e.simulated.passes));
    cells.push_back("(" + std::to_string(e.simulated.exitX) + "|" + std::to_string(e.simulated.exitY) + ")");
    cells.push_back(t.decimal(simulatedAngle(e.simulated, 2, t)));
    cells.push_back(t.decimal(exactAngle(e.exact, 2, t)));
    cells.push_back(t.decimal(fixed(e.simulated.closestApproachFm, 2)));
    cells.push_back(t.decimal(fixed(e.exact.closestApproachFm, 2)));
    cells.push_back(t.decimal(energyChangePercent(e.simulated.energyChange)));
    cells.push_back(t.decimal(fixed(e.rutherfordDeg, 2)));
    cells.push_back(e.real ? t.decimal(fixed(e.real->angleDeg, 2)) : notFinite);
    cells.push_back(e.real ? t.decimal(fixed(e.real->closestApproachFm, 2)) : notFinite);
    cells.push_back(isImprecise(e.simulated) ? t.tr(imprecise) : "");
    return cells;
}

bool anyImprecise(const std::vector<TableRow>& rows) {
    return std::any_of(rows.begin(), rows.end(),
                       [](const TableRow& r) { return r.evaluation && isImprecise(r.evaluation->simulated); });
}

}  // namespace

std::string nucleusLabel(const NucleusType& nucleus, const ToolTexts& t) {
    // A file may carry an atomic number the tables do not know; the program
    // then keeps the old name and takes only the number.
    const auto known = nucleusForZ(nucleus.z);
    if (known && known->name == nucleus.name) return t.name(nucleus.name);
    return t.tr("Z = %s unbekannt", {std::to_string(nucleus.z)});
}

std::string csvField(const std::string& text) {
    if (text.find_first_of(",\"\n\r") == std::string::npos) return text;
    std::string quoted = "\"";
    for (char c : text) {
        if (c == '"') quoted += '"';
        quoted += c;
    }
    return quoted + "\"";
}

const char* const realFootnote =
    "θ real, rmin real: ein echtes α-Teilchen mit derselben Energie E und demselben p "
    "(Rutherford, e²/4πε₀ = 1,44 MeV·fm).\n";
const char* const electronFootnote =
    "Elektron: θ real und rmin real fehlen (—), denn ein echtes Elektron hat hier keine Bahn. Seine "
    "de-Broglie-Wellenlänge λ = h/Impuls ist größer als jeder Stoßparameter des Programms (bis 231 fm), und "
    "η = zZα/β ist klein, beim Programm nie über 1,9 (eine klassische Bahn braucht η ≫ 1). Man kann nur sagen, wie "
    "viele Elektronen "
    "in welche Richtung gehen (Mott-Streuung).\n";
const char* const impreciseFootnote =
    "ungenau: Energiefehler der Simulation über 1 %. Das Programm rechnet mit festem Zeitschritt, "
    "der dicht am Kern zu grob ist.\n";

std::string withDecimalComma(std::string text) {
    std::replace(text.begin(), text.end(), '.', ',');
    return text;
}

std::string withDecimalComma(double value, const char* pattern) { return withDecimalComma(format(pattern, value)); }

std::string germanNumber(double value, const char* pattern) {
    std::string text = withDecimalComma(value, pattern);
    if (text.starts_with('-')) text = "−" + text.substr(1);
    return text;
}

std::string padLeft(const std::string& text, std::size_t width) {
    const std::size_t w = displayWidth(text);
    return w >= width ? text : std::string(width - w, ' ') + text;
}

const char* colourName(int colour) {
    static const char* const names[16] = {
        "schwarz",    "blau",     "grün",     "türkis",     "rot",     "violett",     "braun", "hellgrau",
        "dunkelgrau", "hellblau", "hellgrün", "helltürkis", "hellrot", "hellviolett", "gelb",  "weiß",
    };
    return colour >= 0 && colour < 16 ? names[colour] : "?";
}

namespace {

bool withoutOrbit(const TableRow& row) { return row.evaluation && !row.evaluation->classical; }
bool withRealValues(const TableRow& row) { return row.evaluation && row.evaluation->real; }

// Text with the decimal separator of t, or for the CSV (no t) with a point
// and no comma at all, so that the cell needs no quotes.
std::string waveNote(const LineEvaluation& e, const ToolTexts* t) {
    if (!e.wave) return "";
    const std::string wavelength = format("λ = %.0f fm", e.wave->wavelengthFm);
    const std::string eta = format("η = %.2f", e.wave->sommerfeld);
    return t ? wavelength + ", " + t->decimal(eta) : wavelength + "; " + eta;
}

void writeElectronFootnote(std::ostream& out, const std::vector<TableRow>& rows, const ToolTexts& t) {
    if (std::none_of(rows.begin(), rows.end(), withoutOrbit)) return;
    out << t.tr(electronFootnote);
    for (const TableRow& row : rows)
        if (withoutOrbit(row) && row.evaluation->wave)
            out << "  "
                << t.tr("Linie %s: E = %s MeV, %s",
                        {std::to_string(row.number), t.decimal(fixed(row.evaluation->ekin, 3)),
                         waveNote(*row.evaluation, &t)})
                << '\n';
}

}  // namespace

void writeLineTable(std::ostream& out, const std::vector<TableRow>& rows, const ToolTexts& t) {
    std::vector<std::vector<std::string>> cells;
    std::array<std::size_t, columnCount> widths{};
    for (std::size_t c = 0; c < columnCount; ++c) widths[c] = displayWidth(t.tr(tableColumns[c].heading));
    for (const TableRow& row : rows) {
        cells.push_back(textCells(row, t));
        for (std::size_t c = 0; c < columnCount; ++c) widths[c] = std::max(widths[c], displayWidth(cells.back()[c]));
    }
    auto writeRow = [&](auto cellOf) {
        std::string line;
        for (std::size_t c = 0; c < columnCount; ++c) {
            if (c > 0) line += "  ";
            line += tableColumns[c].leftAligned ? padRight(cellOf(c), widths[c]) : padLeft(cellOf(c), widths[c]);
        }
        while (!line.empty() && line.back() == ' ') line.pop_back();
        out << line << '\n';
    };
    writeRow([&](std::size_t c) { return t.tr(tableColumns[c].heading); });
    for (const auto& row : cells) writeRow([&](std::size_t c) { return row[c]; });
    // Only a real α particle has the values the footnote explains; an
    // electron's table, or one of an unknown nucleus, shows only —.
    if (std::any_of(rows.begin(), rows.end(), withRealValues)) out << t.tr(realFootnote);
    writeElectronFootnote(out, rows, t);
    if (anyImprecise(rows)) out << t.tr(impreciseFootnote);
}

void writeLineCsv(std::ostream& out, const std::vector<TableRow>& rows) {
    out << "Nr,Farbe,Teilchen,Kern,vx in %,E in MeV,p in fm,Schritte,Austritt x,Austritt y,"
           "Winkel Simulation in Grad,Winkel exakt in Grad,rmin Simulation in fm,rmin exakt in fm,"
           "Energieänderung Simulation relativ,Winkel Rutherford in Grad,Winkel real in Grad,rmin real in fm,"
           "Hinweis";
    const bool withFile = std::any_of(rows.begin(), rows.end(), [](const TableRow& r) { return !r.file.empty(); });
    out << (withFile ? ",Datei\n" : "\n");
    for (const TableRow& row : rows) {
        const LineSetup& s = row.setup;
        std::vector<std::string> f = {
            std::to_string(row.number),     std::to_string(row.colour),
            utf8FromCp437(s.particle.name), nucleusLabel(s.nucleus),
            csvNumber("%.6g", s.vx),        row.evaluation ? csvNumber("%.6g", row.evaluation->ekin) : "",
            csvNumber("%.6g", s.p),
        };
        if (row.evaluation) {
            const LineEvaluation& e = *row.evaluation;
            f.push_back(std::to_string(e.simulated.passes));
            f.push_back(std::to_string(e.simulated.exitX));
            f.push_back(std::to_string(e.simulated.exitY));
            f.push_back(simulatedAngle(e.simulated, 6));
            f.push_back(exactAngle(e.exact, 6));
            f.push_back(csvNumber("%.6f", e.simulated.closestApproachFm));
            f.push_back(csvNumber("%.6f", e.exact.closestApproachFm));
            f.push_back(csvNumber("%.6e", e.simulated.energyChange));
            f.push_back(csvNumber("%.6f", e.rutherfordDeg));
            f.push_back(e.real ? csvNumber("%.6f", e.real->angleDeg) : "");
            f.push_back(e.real ? csvNumber("%.6f", e.real->closestApproachFm) : "");
            std::string note = isImprecise(e.simulated) ? "ungenau (Energiefehler über 1 %)" : "";
            if (!e.classical)
                note += (note.empty() ? "" : "; ") + std::string("keine klassische Bahn") +
                        (e.wave ? " (" + waveNote(e, nullptr) + ")" : "");
            f.push_back(note);
        } else {
            f.push_back("leer");
            f.resize(csvColumns);
        }
        if (withFile) f.push_back(row.file);
        for (std::size_t i = 0; i < f.size(); ++i) out << (i ? "," : "") << csvField(f[i]);
        out << '\n';
    }
}

int angleBin(double angleDeg) {
    const int bin = static_cast<int>(std::floor(angleDeg / binWidthDeg));
    return std::clamp(bin, 0, angleBins - 1);
}

ScatteringTable scatteringTable(const std::vector<LineEvaluation>& shots) {
    ScatteringTable table;
    table.shots = static_cast<int>(shots.size());
    double smallest = 180.0;
    for (const LineEvaluation& shot : shots) {
        const double weight = std::fabs(shot.setup.p);
        table.totalWeight += weight;
        if (shot.simulated.angleDeg) {
            table.simulated[angleBin(*shot.simulated.angleDeg)] += weight;
            if (isImprecise(shot.simulated)) table.imprecise[angleBin(*shot.simulated.angleDeg)] += weight;
        } else {
            table.simulatedUnleft += weight;
        }
        if (shot.real)
            table.real[angleBin(shot.real->angleDeg)] += weight;
        else if (!shot.classical)
            table.realWithoutOrbit += weight;
        else
            table.realMissing += weight;
        if (shot.exact.angleDeg)
            table.exact[angleBin(*shot.exact.angleDeg)] += weight;
        else
            table.exactBound += weight;
        if (weight > 0) smallest = std::min(smallest, shot.rutherfordDeg);
    }
    table.smallestLawAngleDeg = smallest;

    // Between theta and 180 degrees the law puts a share proportional to
    // cot^2(theta/2): that is b^2 of the impact parameter with this angle.
    auto beyond = [&](double angleDeg) {
        const double a = std::max(angleDeg, smallest) * std::numbers::pi / 360.0;
        return a >= std::numbers::pi / 2 ? 0.0 : 1.0 / (std::tan(a) * std::tan(a));
    };
    double lawTotal = 0.0;
    for (int i = 0; i < angleBins; ++i) {
        table.law[i] = beyond(i * binWidthDeg) - beyond((i + 1) * binWidthDeg);
        lawTotal += table.law[i];
    }
    double simulatedTotal = 0.0;
    for (double w : table.simulated) simulatedTotal += w;
    for (double& w : table.law) w = lawTotal > 0 ? w * simulatedTotal / lawTotal : 0.0;
    return table;
}

void writeScatteringTable(std::ostream& out, const ScatteringTable& table, const ToolTexts& t) {
    const std::size_t widths[6] = {10, 12, 14, 12, 12, 12};
    auto row = [&](const std::array<std::string, 6>& cells) {
        std::string line = padRight(cells[0], widths[0]);
        for (std::size_t c = 1; c < cells.size(); ++c) line += "  " + padLeft(t.decimal(cells[c]), widths[c]);
        while (!line.empty() && line.back() == ' ') line.pop_back();
        out << line << '\n';
    };
    row({"θ/°", t.tr("Simulation"), t.tr("davon ungenau"), t.tr("exakt"), "Rutherford", t.tr("real")});
    const bool noReal = table.realWithoutOrbit > 0;
    auto realCell = [&](double w) { return noReal ? std::string(notFinite) : fixed(w, 1); };
    double simulatedSum = 0, impreciseSum = 0, exactSum = 0, lawSum = 0, realSum = 0;
    for (int i = 0; i < angleBins; ++i) {
        const std::string range = std::to_string(i * 10) + "–" + std::to_string(i * 10 + 10);
        row({range, fixed(table.simulated[i], 1), fixed(table.imprecise[i], 1), fixed(table.exact[i], 1),
             fixed(table.law[i], 1), realCell(table.real[i])});
        simulatedSum += table.simulated[i];
        impreciseSum += table.imprecise[i];
        exactSum += table.exact[i];
        lawSum += table.law[i];
        realSum += table.real[i];
    }
    row({t.tr(noAngleBound), fixed(table.simulatedUnleft, 1), "", fixed(table.exactBound, 1), "",
         table.realMissing > 0 ? fixed(table.realMissing, 1) : ""});
    row({t.tr("Summe"), fixed(simulatedSum + table.simulatedUnleft, 1), fixed(impreciseSum, 1),
         fixed(exactSum + table.exactBound, 1), fixed(lawSum, 1), realCell(realSum + table.realMissing)});
    out << t.tr(
               "%s Schüsse, jeder mit |p| in fm gewichtet (Gesamtgewicht %s); Rutherford ab %s°, dem Winkel des "
               "äußersten Schusses",
               {std::to_string(table.shots), t.decimal(fixed(table.totalWeight, 1)),
                t.decimal(fixed(table.smallestLawAngleDeg, 2))})
        << '\n';
    if (noReal)
        out << t.tr(
                   "real: keine Werte (—); ein echtes Elektron hat hier keine Bahn (de-Broglie-Wellenlänge größer als "
                   "jeder Stoßparameter, η = zZα/β nie über 1,9), es gibt nur die Mott-Verteilung der Richtungen.")
            << '\n';
    else if (table.realMissing > 0)
        out << t.tr(
                   "real: echte Teilchen mit der angezeigten Energie und demselben p (Rutherford, e²/4πε₀ = 1,44 "
                   "MeV·fm); unbekannter Kern: unter »gebunden« gezählt")
            << '\n';
    else
        out << t.tr(
                   "real: echte Teilchen mit der angezeigten Energie und demselben p (Rutherford, e²/4πε₀ = 1,44 "
                   "MeV·fm)")
            << '\n';
    if (impreciseSum > 0) out << t.tr(impreciseFootnote);
}

void writeScatteringCsv(std::ostream& out, const ScatteringTable& table) {
    out << "Winkel von in Grad,Winkel bis in Grad,Simulation,exakt,Rutherford,Simulation davon ungenau,real\n";
    for (int i = 0; i < angleBins; ++i)
        out << i * 10 << ',' << i * 10 + 10 << ',' << format("%.10g", table.simulated[i]) << ','
            << format("%.10g", table.exact[i]) << ',' << format("%.10g", table.law[i]) << ','
            << format("%.10g", table.imprecise[i]) << ','
            << (table.realWithoutOrbit > 0 ? "" : format("%.10g", table.real[i])) << '\n';
    out << "gebunden,," << format("%.10g", table.simulatedUnleft) << ',' << format("%.10g", table.exactBound) << ",,,"
        << (table.realWithoutOrbit > 0 ? "" : format("%.10g", table.realMissing)) << "\n";
}

bool hasNonFinite(const TableRow& row) {
    if (!std::isfinite(row.setup.vx) || !std::isfinite(row.setup.p)) return true;
    if (!row.evaluation) return false;
    const LineEvaluation& e = *row.evaluation;
    const double values[] = {e.ekin,
                             e.simulated.angleDeg.value_or(0.0),
                             e.simulated.closestApproachFm,
                             e.simulated.energyChange,
                             e.exact.angleDeg.value_or(0.0),
                             e.exact.closestApproachFm,
                             e.rutherfordDeg,
                             e.real ? e.real->angleDeg : 0.0,
                             e.real ? e.real->closestApproachFm : 0.0};
    return std::any_of(std::begin(values), std::end(values), [](double v) { return !std::isfinite(v); });
}

}  // namespace kf
