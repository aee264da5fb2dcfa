#include "tools/auswertung/beam_report.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <sstream>
#include <vector>

#include "platform/text.h"
#include "tools/auswertung/geiger_marsden.h"
#include "tools/auswertung/json_text.h"
#include "tools/auswertung/thomson.h"

namespace kf {

namespace {

constexpr double pi = std::numbers::pi;

std::string format(const char* pattern, double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, pattern, value);
    return buffer;
}

// Figures with the decimal separator of t: German has the comma.
std::string german(const char* pattern, double value, const ToolTexts& t = {}) {
    return t.decimal(format(pattern, value));
}

std::string percent(double share, const ToolTexts& t = {}) {
    if (share == 0) return "0 %";
    return german(share < 0.001 ? "%.4f %%" : "%.2f %%", 100 * share, t);
}

// An error in the decimals of the share it belongs to.
std::string percentLike(double share, double error, const ToolTexts& t) {
    return german(share > 0 && share < 0.001 ? "%.4f %%" : "%.2f %%", 100 * error, t);
}

// Two significant digits without an exponent: 0,0048 and 0,000015.
std::string degrees(double value, const ToolTexts& t = {}) {
    if (!(value > 0)) return "0°";
    const int decimals = std::max(0, 1 - static_cast<int>(std::floor(std::log10(value))));
    char pattern[16];
    std::snprintf(pattern, sizeof pattern, "%%.%df", decimals);
    return german(pattern, value, t) + "°";
}

double energyMeV(const BeamSetup& setup) { return setup.vx * energyFactor(setup.particle) / 10.0; }

double solidAngle(double loDeg, double hiDeg) {
    return 2.0 * pi * (std::cos(loDeg * pi / 180.0) - std::cos(hiDeg * pi / 180.0));
}

double sin4Half(double angleDeg) { return std::pow(std::sin(angleDeg * pi / 360.0), 4); }

// A few SVG elements, written as text.
class Svg {
public:
    Svg(int width, int height, const std::string& title, const std::string& description) {
        out_ << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << width << "\" height=\"" << height
             << "\" viewBox=\"0 0 " << width << ' ' << height
             << "\" role=\"img\" font-family=\"sans-serif\" font-size=\"13\">\n<title>" << escaped(title)
             << "</title>\n<desc>" << escaped(description) << "</desc>\n<rect width=\"" << width << "\" height=\""
             << height << "\" fill=\"#ffffff\"/>\n";
    }
    void line(double x1, double y1, double x2, double y2, const char* colour, double width = 1,
              const char* dash = nullptr) {
        out_ << "<line x1=\"" << n(x1) << "\" y1=\"" << n(y1) << "\" x2=\"" << n(x2) << "\" y2=\"" << n(y2)
             << "\" stroke=\"" << colour << "\" stroke-width=\"" << n(width) << '"';
        if (dash) out_ << " stroke-dasharray=\"" << dash << '"';
        out_ << "/>\n";
    }
    void polyline(const std::vector<std::pair<double, double>>& points, const char* colour, double width) {
        if (points.empty()) return;
        out_ << "<polyline fill=\"none\" stroke=\"" << colour << "\" stroke-width=\"" << n(width) << "\" points=\"";
        for (const auto& [x, y] : points) out_ << n(x) << ',' << n(y) << ' ';
        out_ << "\"/>\n";
    }
    void rect(double x, double y, double w, double h, const char* colour) {
        out_ << "<rect x=\"" << n(x) << "\" y=\"" << n(y) << "\" width=\"" << n(std::max(w, 0.0)) << "\" height=\""
             << n(std::max(h, 0.0)) << "\" fill=\"" << colour << "\"/>\n";
    }
    void circle(double x, double y, double r, const char* colour) {
        out_ << "<circle cx=\"" << n(x) << "\" cy=\"" << n(y) << "\" r=\"" << n(r) << "\" fill=\"none\" stroke=\""
             << colour << "\" stroke-width=\"1.5\"/>\n";
    }
    void text(double x, double y, const std::string& content, const char* anchor = "start", int size = 0) {
        out_ << "<text x=\"" << n(x) << "\" y=\"" << n(y) << "\" text-anchor=\"" << anchor << '"';
        if (size) out_ << " font-size=\"" << size << '"';
        out_ << '>' << escaped(content) << "</text>\n";
    }
    std::string finish() {
        out_ << "</svg>\n";
        return out_.str();
    }

private:
    static std::string n(double v) { return format("%.2f", v); }
    static std::string escaped(const std::string& text) {
        std::string result;
        for (char c : text) {
            if (c == '<')
                result += "&lt;";
            else if (c == '>')
                result += "&gt;";
            else if (c == '&')
                result += "&amp;";
            else
                result += c;
        }
        return result;
    }
    std::ostringstream out_;
};

struct Box {
    double left, top, right, bottom;
};

// A logarithmic axis over whole powers of ten.
struct LogAxis {
    int lowPower = 0, highPower = 1;
    double y(const Box& box, double value) const {
        const double t = (std::log10(value) - lowPower) / (highPower - lowPower);
        return box.bottom - t * (box.bottom - box.top);
    }
};

LogAxis axisFor(const std::vector<double>& values) {
    double lo = INFINITY, hi = 0;
    for (double v : values)
        if (v > 0 && std::isfinite(v)) {
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
    if (!(hi > 0)) return {0, 1};
    LogAxis axis{static_cast<int>(std::floor(std::log10(lo))), static_cast<int>(std::ceil(std::log10(hi)))};
    axis.lowPower = std::max(axis.lowPower, axis.highPower - 8);
    if (axis.highPower == axis.lowPower) ++axis.highPower;
    return axis;
}

// 1, 10, 10², 10³ ...
std::string powerOfTen(int power) {
    if (power == 0) return "1";
    if (power == 1) return "10";
    static const char* const superscripts[] = {"⁰", "¹", "²", "³", "⁴", "⁵", "⁶", "⁷", "⁸", "⁹"};
    std::string text = power < 0 ? "10⁻" : "10";
    for (char digit : std::to_string(power < 0 ? -power : power)) text += superscripts[digit - '0'];
    return text;
}

double angleX(const Box& box, double deg) { return box.left + deg / 180.0 * (box.right - box.left); }

void frame(Svg& svg, const Box& box, const LogAxis& axis, const std::string& yLabel, const ToolTexts& t) {
    svg.rect(box.left, box.top, box.right - box.left, box.bottom - box.top, "#f7f7f7");
    for (int p = axis.lowPower; p <= axis.highPower; ++p) {
        const double y = axis.y(box, std::pow(10.0, p));
        svg.line(box.left, y, box.right, y, "#d0d0d0");
        svg.text(box.left - 6, y + 4, powerOfTen(p), "end", 11);
    }
    for (int deg = 0; deg <= 180; deg += 30) {
        const double x = angleX(box, deg);
        svg.line(x, box.bottom, x, box.bottom + 4, "#000000");
        svg.text(x, box.bottom + 17, std::to_string(deg) + "°", "middle", 11);
    }
    svg.line(box.left, box.bottom, box.right, box.bottom, "#000000");
    svg.line(box.left, box.top, box.left, box.bottom, "#000000");
    svg.text((box.left + box.right) / 2, box.bottom + 34, t.tr("Streuwinkel φ"), "middle");
    svg.text(box.left, box.top - 8, yLabel, "start", 12);
}

// The error bar of a count on a logarithmic axis: n - sqrt(n) to
// n + sqrt(n), the lower end at the axis's floor when it reaches 0.
void errorBar(Svg& svg, const Box& box, const LogAxis& axis, double x, double n, double scale) {
    const double e = std::sqrt(n);
    const double low = n - e > 0 ? std::min(box.bottom, axis.y(box, (n - e) * scale)) : box.bottom;
    const double high = std::max(box.top, axis.y(box, (n + e) * scale));
    svg.line(x, low, x, high, "#000000");
    svg.line(x - 3, high, x + 3, high, "#000000");
    if (low < box.bottom) svg.line(x - 3, low, x + 3, low, "#000000");
}

std::string energyText(double mev, const ToolTexts& t) { return german("%.3g", mev, t); }

bool few(double n) { return n > 0 && n < beamFewCounts; }

double beyond90(const std::array<double, beamClasses>& classes) {
    double n = 0;
    for (int i = beamClassOf(90.0); i < beamClasses; ++i) n += classes[i];
    return n;
}

std::string count(double n) { return format("%.0f", n); }

}  // namespace

std::string beamTitle(const BeamSetup& setup, const ToolTexts& t) {
    return t.tr("%s an %s, vx = %s % (E = %s MeV), %s Teilchen, Radius %s fm, Saat %s",
                {t.name(setup.particle.name), t.name(setup.nucleus.name), german("%g", setup.vx, t),
                 german("%.3g", energyMeV(setup), t), format("%.0f", static_cast<double>(setup.particles)),
                 german("%g", setup.radiusFm, t), format("%.0f", static_cast<double>(setup.seed))});
}

std::vector<BeamFigure> beamFigures(const BeamSetup& setup, const BeamLaw& law, const BeamCounts& counts,
                                    const ToolTexts& t) {
    const BeamEnergies& e = law.energies;
    const std::string model = energyText(e.modelMeV, t), panel = energyText(e.panelMeV, t);
    std::vector<BeamFigure> figures;
    figures.push_back(
        {t.tr("Die Kraft des Modells entspricht"),
         e.modelB90AtEdge
             ? t.tr("E unter %s MeV (noch bei p = %s fm über 90°)", {model, german("%.0f", e.modelB90Fm, t)})
             : t.tr("E = %s MeV (90° bei p = %s fm)", {model, german("%.1f", e.modelB90Fm, t)})});
    const double n = beyond90(counts.nucleus);
    figures.push_back({t.tr("über 90° gestreut, Atomkern des Modells (wie %s MeV)", {model}),
                       counts.done > 0 ? t.tr("%s ± %s (%s Teilchen)",
                                              {percent(n / counts.done, t),
                                               percentLike(n / counts.done, std::sqrt(n) / counts.done, t), count(n)})
                                       : "–"});
    if (thomsonApplies(setup.particle)) {
        figures.push_back({t.tr("über 90° gestreut, Thomsons Atom bei %s MeV", {model}),
                           counts.done > 0 ? percent(shareBeyond90(counts.thomson, counts.done), t) : "–"});
    } else {
        figures.push_back({t.tr("Thomsons Atom"), t.tr("nur für α-Teilchen")});
    }
    if (law.realApplies) {
        figures.push_back(
            {t.tr("über 90° gestreut, echtes %s bei %s MeV (Rutherford)", {t.name(setup.particle.name), panel}),
             t.tr("%s (90° bei p = %s fm)",
                  {percent(realShareBeyond90(setup, e), t), german("%.1f", e.realB90Fm, t)})});
        figures.push_back(
            {t.tr("größte Ablenkung in Thomsons Atom bei %s MeV", {panel}),
             degrees(thomsonLargestDeg(setup.particle, setup.nucleus.z, e.panelMeV, atomRadiusFm(setup.nucleus.z)),
                     t)});
    } else {
        figures.push_back({t.tr("echtes %s bei %s MeV", {t.name(setup.particle.name), panel}),
                           t.tr("keine Bahn, nur eine Verteilung der Richtungen (Mott-Streuung)")});
    }
    return figures;
}

std::string beamAgreementSentence(const BeamLaw& law, const BeamCounts& counts, const ToolTexts& t) {
    std::array<double, beamClasses> expected{};
    for (int i = 0; i < beamClasses; ++i) expected[i] = law.modelShare[i] * counts.done;
    const BeamAgreement a = beamAgreement(counts.nucleus, expected);
    if (a.classes == 0) return "";
    const std::initializer_list<std::string> values = {german("%.1f", a.chiSquare, t), std::to_string(a.classes),
                                                       std::to_string(a.withinTwoSigma), std::to_string(a.classes)};
    return a.agrees() ? t.tr(
                            "Die Zählung stimmt im Rahmen ihrer Fehler mit den genauen Bahnen des Modells überein: "
                            "χ² = %s für %s Klassen, %s von %s Klassen innerhalb von 2σ.",
                            values)
                      : t.tr(
                            "Die Zählung weicht stärker von den genauen Bahnen des Modells ab, als ihre Fehler "
                            "erlauben: χ² = %s für %s Klassen, %s von %s Klassen innerhalb von 2σ.",
                            values);
}

std::string beamFewCountsNote(const ToolTexts& t) {
    return t.tr("Mit * markiert: weniger als 10 Teilchen, der Fehler √n ist größer als 30 %.");
}

void writeBeamTable(std::ostream& out, const BeamSetup& setup, const BeamCounts& counts, const ToolTexts& t) {
    const BeamLaw law = beamLaw(setup);
    out << t.tr("Strahl: %s", {beamTitle(setup, t)}) << '\n';
    // The heading's words end where the columns below end.
    out << t.tr("Klasse/°       Kern     ±√n  davon ungenau  genaue Bahnen   Thomson") << '\n';
    for (int i = 0; i < beamClasses; ++i) {
        if (counts.nucleus[i] == 0 && counts.thomson[i] == 0) continue;
        char row[160];
        std::snprintf(row, sizeof row, "%5.1f–%-5.1f %7.0f%c %6.1f %14.0f %14.1f %9.0f\n", i * beamClassDeg,
                      (i + 1) * beamClassDeg, counts.nucleus[i], few(counts.nucleus[i]) ? '*' : ' ',
                      std::sqrt(counts.nucleus[i]), counts.imprecise[i], law.modelShare[i] * counts.done,
                      counts.thomson[i]);
        out << t.decimal(row);
    }
    out << beamFewCountsNote(t) << '\n';
    out << t.tr("Teilchen: %s", {count(counts.done)});
    if (counts.hitNucleus > 0) out << ", " << t.tr("Kern getroffen: %s", {count(counts.hitNucleus)});
    if (counts.bound > 0) out << ", " << t.tr("gebunden: %s", {count(counts.bound)});
    out << '\n';
    for (const BeamFigure& f : beamFigures(setup, law, counts, t)) out << t.tr("%s: %s", {f.label, f.value}) << '\n';
    const std::string agreement = beamAgreementSentence(law, counts, t);
    if (!agreement.empty()) out << agreement << '\n';
}

void writeBeamCsv(std::ostream& out, const BeamSetup& setup, const BeamCounts& counts) {
    writeBeamCsv(out, setup, beamLaw(setup), counts);
}

void writeBeamCsv(std::ostream& out, const BeamSetup& setup, const BeamLaw& law, const BeamCounts& counts) {
    // The energies in the headings: the model's counts, its exact orbits
    // and Thomson's atom belong to the model's energy, the real particle to
    // the panel's.
    const std::string model = format("%.3g", law.energies.modelMeV), panel = format("%.3g", law.energies.panelMeV);
    out << "Klasse von in Grad,Klasse bis in Grad,Kern (Modell wie " << model
        << " MeV),Fehler Kern (Wurzel n),davon ungenau,genaue Bahnen (Modell wie " << model
        << " MeV),Rutherford echtes Teilchen (" << panel << " MeV),Thomson (" << model << " MeV)\n";
    for (int i = 0; i < beamClasses; ++i)
        out << format("%g", i * beamClassDeg) << ',' << format("%g", (i + 1) * beamClassDeg) << ','
            << count(counts.nucleus[i]) << ',' << format("%.2f", std::sqrt(counts.nucleus[i])) << ','
            << count(counts.imprecise[i]) << ',' << format("%.2f", law.modelShare[i] * counts.done) << ','
            << (law.realApplies ? format("%.2f", law.realCounts[i] * counts.done / setup.particles) : "") << ','
            << (thomsonApplies(setup.particle) ? count(counts.thomson[i]) : "") << '\n';
}

std::string beamChartSvg(const BeamSetup& setup, const BeamCounts& counts, const ToolTexts& t) {
    return beamChartSvg(setup, beamLaw(setup), counts, t);
}

std::string beamChartSvg(const BeamSetup& setup, const BeamLaw& law, const BeamCounts& counts, const ToolTexts& t) {
    constexpr int width = 1000, height = 580;
    const std::string title = t.tr("Strahl: %s", {beamTitle(setup, t)});
    const Foil foil = beamFoil(setup.nucleus);
    const std::string foilName = t.name(nucleusTable(foil == Foil::gold ? 4 : 2).name);
    const std::string model = energyText(law.energies.modelMeV, t), panel = energyText(law.energies.panelMeV, t);
    const std::string particleName = t.name(setup.particle.name);
    // What a screen reader says of the picture beside its title.
    const std::string nucleusShare = percent(shareBeyond90(counts.nucleus, counts.done), t);
    const std::string description =
        thomsonApplies(setup.particle)
            ? t.tr(
                  "Links der Anteil der Teilchen je Raumwinkel über dem Streuwinkel φ, mit Fehlerbalken, neben den "
                  "genauen Bahnen des Modells (wie %s MeV), Rutherfords Gesetz für ein echtes %s bei %s MeV und der "
                  "Zählung von Geiger und Marsden 1913 (%s); rechts die Teilchen je 10°-Klasse, Atomkern neben "
                  "Thomsons Atom bei %s MeV. Über 90° gestreut: %s von %s Teilchen, in Thomsons Atom %s.",
                  {model, particleName, panel, foilName, model, nucleusShare, count(counts.done),
                   percent(shareBeyond90(counts.thomson, counts.done), t)})
            : t.tr(
                  "Links der Anteil der Teilchen je Raumwinkel über dem Streuwinkel φ, mit Fehlerbalken, neben den "
                  "genauen Bahnen des Modells (wie %s MeV) und der Zählung von Geiger und Marsden 1913 (%s); rechts "
                  "die Teilchen je 10°-Klasse. Über 90° gestreut: %s von %s Teilchen.",
                  {model, foilName, nucleusShare, count(counts.done)});
    Svg svg(width, height, title, description);
    svg.text(20, 24, title, "start", 14);

    // Left: the share per solid angle, each 5-degree class of the model
    // with its error bar, beside the exact orbits, the real particle's law
    // and Geiger and Marsden's counts fitted to the exact orbits (their
    // counts are relative rates; the fit does not depend on the run).
    BeamCounts exact;
    exact.nucleus = law.modelShare;
    exact.done = 1;
    const GeigerMarsdenComparison gm = compareBeamWithGeigerMarsden(exact, foil);
    const double done = counts.done > 0 ? counts.done : 1.0;
    std::vector<double> values;
    struct Step {
        double lo, hi, n, perSr;
        bool imprecise;
    };
    std::vector<Step> steps;
    for (int i = 0; i < beamClasses; i += 2) {
        const double lo = i * beamClassDeg, hi = (i + 2) * beamClassDeg;
        const double n = counts.nucleus[i] + counts.nucleus[i + 1];
        if (n > 0)
            steps.push_back(
                {lo, hi, n, 1.0 / (done * solidAngle(lo, hi)), counts.imprecise[i] + counts.imprecise[i + 1] > 0});
    }
    for (const Step& s : steps) values.push_back(s.n * s.perSr);
    std::vector<std::pair<double, double>> exactPoints;  // angle, share per sr
    for (int i = 0; i < beamClasses; ++i) {
        const double lo = i * beamClassDeg, hi = lo + beamClassDeg;
        if (law.modelShare[i] > 0)
            exactPoints.emplace_back(lo + beamClassDeg / 2, law.modelShare[i] / solidAngle(lo, hi));
    }
    for (const auto& p : exactPoints) values.push_back(p.second);
    // A real particle: N / (pi R^2) (b90 / 2)^2 / sin^4(phi/2), where its
    // ring lies inside the beam.
    const double b90 = law.energies.realB90Fm, r = setup.radiusFm;
    const double realFrom = 2.0 * std::atan(b90 / r) * 180.0 / pi;
    const auto realPerSr = [&](double deg) { return (b90 * b90 / 4.0) / (pi * r * r) / sin4Half(deg); };
    if (law.realApplies) {
        values.push_back(realPerSr(std::max(realFrom, 10.0)));
        values.push_back(realPerSr(180.0));
    }
    const double gmScale = gm.beamFactor > 0 ? 1.0 / gm.beamFactor : 0.0;
    for (const GeigerMarsdenRow& row : gm.rows) values.push_back(row.measured.counts * gmScale);
    const Box left{80, 70, 540, 390};
    const LogAxis axis = axisFor(values);
    frame(svg, left, axis, t.tr("Anteil der Teilchen je Raumwinkel (1/sr)"), t);
    if (law.realApplies) {
        std::vector<std::pair<double, double>> curve;
        for (double deg = std::max(realFrom, 1.0); deg <= 180.0001; deg += 1) {
            const double y = axis.y(left, realPerSr(deg));
            if (y >= left.top && y <= left.bottom) curve.emplace_back(angleX(left, deg), y);
        }
        svg.polyline(curve, "#c0392b", 1.5);
    }
    {
        std::vector<std::pair<double, double>> curve;
        for (const auto& [deg, perSr] : exactPoints) {
            const double y = axis.y(left, perSr);
            if (y >= left.top && y <= left.bottom) curve.emplace_back(angleX(left, deg), y);
        }
        svg.polyline(curve, "#555555", 1.5);
    }
    for (const Step& s : steps) {
        const double y = std::min(left.bottom, std::max(left.top, axis.y(left, s.n * s.perSr)));
        const char* colour = s.imprecise ? "#c25e00" : few(s.n) ? "#8fb3e6" : "#1f5fbf";
        svg.line(angleX(left, s.lo), y, angleX(left, s.hi), y, colour, 3);
        errorBar(svg, left, axis, angleX(left, (s.lo + s.hi) / 2), s.n, s.perSr);
    }
    if (gmScale > 0)
        for (const GeigerMarsdenRow& row : gm.rows)
            svg.circle(angleX(left, row.measured.angleDeg), axis.y(left, row.measured.counts * gmScale), 4, "#000000");
    double y = 445;
    svg.line(80, y - 4, 104, y - 4, "#1f5fbf", 3);
    svg.text(110, y, t.tr("Programm (wie %s MeV), je 5°-Klasse, Fehlerbalken ±√n", {model}));
    y += 20;
    svg.line(80, y - 4, 104, y - 4, "#555555", 1.5);
    svg.text(110, y, t.tr("genaue Bahnen des Modells (wie %s MeV)", {model}));
    y += 20;
    svg.circle(92, y - 4, 4, "#000000");
    svg.text(110, y, t.tr("Geiger/Marsden 1913, %s, angepasst an die genauen Bahnen", {foilName}));
    if (law.realApplies) {
        y += 20;
        svg.line(80, y - 4, 104, y - 4, "#c0392b", 1.5);
        svg.text(110, y, t.tr("Rutherford, echtes %s bei %s MeV", {particleName, panel}));
    }
    y += 20;
    svg.line(80, y - 4, 104, y - 4, "#8fb3e6", 3);
    svg.text(110, y, t.tr("weniger als 10 Teilchen: Fehler über 30 %"));
    svg.text(20, height - 14, beamAgreementSentence(law, counts, t), "start", 12);

    // Right: the counts per 10-degree class, the nucleus beside Thomson's atom.
    const Box right{690, 70, 970, 390};
    constexpr int angleBins = 18;  // 10-degree classes
    std::array<double, angleBins> nucleus{}, thomson{};
    for (int i = 0; i < beamClasses; ++i) {
        nucleus[i * angleBins / beamClasses] += counts.nucleus[i];
        thomson[i * angleBins / beamClasses] += counts.thomson[i];
    }
    std::vector<double> countValues;
    for (double n : nucleus) countValues.push_back(n + std::sqrt(n));
    countValues.insert(countValues.end(), thomson.begin(), thomson.end());
    countValues.push_back(1.0);
    const LogAxis countAxis = axisFor(countValues);
    frame(svg, right, countAxis, t.tr("Teilchen je 10°-Klasse"), t);
    for (int i = 0; i < angleBins; ++i) {
        const double x = angleX(right, i * 10.0), w = angleX(right, 10.0) - right.left;
        if (nucleus[i] > 0) {
            const double top = countAxis.y(right, nucleus[i]);
            svg.rect(x + 1, top, w / 2 - 1, right.bottom - top, few(nucleus[i]) ? "#8fb3e6" : "#1f5fbf");
            errorBar(svg, right, countAxis, x + w / 4 + 0.5, nucleus[i], 1.0);
        }
        if (thomson[i] > 0) {
            const double top = countAxis.y(right, thomson[i]);
            svg.rect(x + w / 2, top, w / 2 - 1, right.bottom - top, "#2e8b57");
        }
    }
    y = 445;
    svg.rect(690, y - 11, 12, 12, "#1f5fbf");
    svg.text(708, y, t.tr("Atomkern des Modells (wie %s MeV)", {model}));
    y += 20;
    if (!thomsonApplies(setup.particle)) {
        svg.text(690, y, t.tr("Thomsons Atom: nur für α-Teilchen"));
        return svg.finish();
    }
    svg.rect(690, y - 11, 12, 12, "#2e8b57");
    svg.text(708, y, t.tr("Thomsons Atom bei %s MeV", {model}));
    y += 20;
    svg.text(690, y, t.tr("Thomson: über 90° gestreut %s", {percent(shareBeyond90(counts.thomson, counts.done), t)}));
    return svg.finish();
}

std::string beamPageJson(const BeamSetup& setup, const BeamLaw& law, const BeamCounts& counts, const ToolTexts& t) {
    std::ostringstream out;
    out << "{\"title\":" << jsonString(beamTitle(setup, t)) << ",\"done\":" << count(counts.done)
        << ",\"particles\":" << setup.particles << ",\"passes\":" << count(counts.passes)
        << ",\"thomson\":" << (thomsonApplies(setup.particle) ? "true" : "false") << ",\"figures\":[";
    const std::vector<BeamFigure> figures = beamFigures(setup, law, counts, t);
    for (std::size_t i = 0; i < figures.size(); ++i)
        out << (i ? "," : "") << "{\"label\":" << jsonString(figures[i].label)
            << ",\"value\":" << jsonString(figures[i].value) << '}';
    out << "],\"agreement\":" << jsonString(beamAgreementSentence(law, counts, t))
        << ",\"fewNote\":" << jsonString(beamFewCountsNote(t)) << ",\"rows\":[";
    constexpr int perRow = 4;  // four 2.5-degree classes make one of 10
    for (int row = 0; row < beamClasses / perRow; ++row) {
        double n = 0, imprecise = 0, exact = 0, thomson = 0;
        for (int i = row * perRow; i < (row + 1) * perRow; ++i) {
            n += counts.nucleus[i];
            imprecise += counts.imprecise[i];
            exact += law.modelShare[i] * counts.done;
            thomson += counts.thomson[i];
        }
        out << (row ? "," : "") << "{\"angles\":"
            << jsonString(t.tr("%s° bis %s°", {std::to_string(10 * row), std::to_string(10 * row + 10)}))
            << ",\"nucleus\":" << jsonString(count(n)) << ",\"error\":" << jsonString(german("%.1f", std::sqrt(n), t))
            << ",\"few\":" << (few(n) ? "true" : "false") << ",\"imprecise\":" << jsonString(count(imprecise))
            << ",\"exact\":" << jsonString(german("%.1f", exact, t))
            << ",\"thomsonCount\":" << jsonString(thomsonApplies(setup.particle) ? count(thomson) : "–") << '}';
    }
    out << "]}";
    return out.str();
}

std::string geigerMarsdenTableJson(const ToolTexts& t) {
    const std::vector<Scintillations>& silver = geigerMarsdenTable(Foil::silver);
    const std::vector<Scintillations>& gold = geigerMarsdenTable(Foil::gold);
    std::ostringstream out;
    out << "{\"silver\":" << jsonString(t.name(nucleusTable(2).name))
        << ",\"gold\":" << jsonString(t.name(nucleusTable(4).name)) << ",\"rows\":[";
    for (std::size_t i = 0; i < gold.size(); ++i) {
        // The two series share their angles; a row without its silver count shows a dash.
        const Scintillations* ag = nullptr;
        for (const Scintillations& s : silver)
            if (s.angleDeg == gold[i].angleDeg) ag = &s;
        const auto counts = [&](const Scintillations* s) {
            return s ? jsonString(german("%g", s->counts, t)) : jsonString("–");
        };
        const auto product = [&](const Scintillations* s) {
            return s ? jsonString(german("%.1f", s->counts * sin4Half(s->angleDeg), t)) : jsonString("–");
        };
        out << (i ? "," : "") << "{\"angle\":" << jsonString(german("%g", gold[i].angleDeg, t) + "°")
            << ",\"silverCounts\":" << counts(ag) << ",\"silverProduct\":" << product(ag)
            << ",\"goldCounts\":" << counts(&gold[i]) << ",\"goldProduct\":" << product(&gold[i]) << '}';
    }
    out << "]}";
    return out.str();
}

}  // namespace kf
