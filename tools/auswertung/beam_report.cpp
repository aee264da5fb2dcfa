#include "tools/auswertung/beam_report.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <sstream>
#include <vector>

#include "platform/text.h"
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

const char* const thomsonOnlyForAlpha =
    "Thomsons Atom nur für α-Teilchen: ein Elektron ist so leicht wie die Elektronen des Atoms, die es um jeden "
    "Winkel ablenken können.";

}  // namespace

std::string beamTitle(const BeamSetup& setup, const ToolTexts& t) {
    return t.tr("%s an %s, vx = %s % (E = %s MeV), %s Teilchen, Radius %s fm, Saat %s",
                {t.name(setup.particle.name), t.name(setup.nucleus.name), german("%g", setup.vx, t),
                 german("%.3g", energyMeV(setup), t), format("%.0f", static_cast<double>(setup.particles)),
                 german("%g", setup.radiusFm, t), format("%.0f", static_cast<double>(setup.seed))});
}

void writeBeamTable(std::ostream& out, const BeamSetup& setup, const BeamCounts& counts, const ToolTexts& t) {
    out << t.tr("Strahl: %s", {beamTitle(setup, t)}) << '\n';
    // The heading's words end where the columns below end.
    out << t.tr("Klasse/°      Kern   davon ungenau   Thomson") << '\n';
    for (int i = 0; i < beamClasses; ++i) {
        if (counts.nucleus[i] == 0 && counts.thomson[i] == 0) continue;
        char row[128];
        std::snprintf(row, sizeof row, "%5.1f–%-5.1f %8.0f %15.0f %9.0f\n", i * beamClassDeg, (i + 1) * beamClassDeg,
                      counts.nucleus[i], counts.imprecise[i], counts.thomson[i]);
        out << t.decimal(row);
    }
    out << t.tr("Teilchen: %s", {format("%.0f", counts.done)});
    if (counts.hitNucleus > 0) out << ", " << t.tr("Kern getroffen: %s", {format("%.0f", counts.hitNucleus)});
    if (counts.bound > 0) out << ", " << t.tr("gebunden: %s", {format("%.0f", counts.bound)});
    out << '\n';
    const std::string nucleusShare = percent(shareBeyond90(counts.nucleus, counts.done), t);
    if (!thomsonApplies(setup.particle)) {
        out << t.tr("über 90° gestreut: Kern %s", {nucleusShare}) << '\n' << t.tr(thomsonOnlyForAlpha) << '\n';
        return;
    }
    out << t.tr("über 90° gestreut: Kern %s, Thomson %s",
                {nucleusShare, percent(shareBeyond90(counts.thomson, counts.done), t)})
        << '\n';
    out << t.tr("Thomsons Atom (Radius %s fm): größte Ablenkung im ganzen Atom %s, in diesem Strahl %s.",
                {german("%.0f", atomRadiusFm(setup.nucleus.z), t),
                 degrees(thomsonLargestDeg(setup.particle, setup.nucleus.z, energyMeV(setup),
                                           atomRadiusFm(setup.nucleus.z)),
                         t),
                 degrees(counts.thomsonLargestDeg, t)})
        << '\n';
}

void writeBeamCsv(std::ostream& out, const BeamSetup& setup, const BeamCounts& counts) {
    out << "Klasse von in Grad,Klasse bis in Grad,Kern,davon ungenau,Thomson\n";
    for (int i = 0; i < beamClasses; ++i)
        out << format("%g", i * beamClassDeg) << ',' << format("%g", (i + 1) * beamClassDeg) << ','
            << format("%.0f", counts.nucleus[i]) << ',' << format("%.0f", counts.imprecise[i]) << ','
            << (thomsonApplies(setup.particle) ? format("%.0f", counts.thomson[i]) : "") << '\n';
}

std::string beamChartSvg(const BeamSetup& setup, const BeamCounts& counts, const ToolTexts& t) {
    constexpr int width = 1000, height = 500;
    const std::string title = t.tr("Strahl: %s", {beamTitle(setup, t)});
    const Foil foil = beamFoil(setup.nucleus);
    const std::string foilName = t.name(nucleusTable(foil == Foil::gold ? 4 : 2).name);
    // What a screen reader says of the picture beside its title.
    const std::string nucleusShare = percent(shareBeyond90(counts.nucleus, counts.done), t);
    const std::string description =
        thomsonApplies(setup.particle)
            ? t.tr(
                  "Links die Teilchen je Raumwinkel über dem Streuwinkel φ neben Rutherfords 1/sin⁴(φ/2) und der "
                  "Zählung von Geiger und Marsden 1913 (%s), rechts die Teilchen je 10°-Klasse, Atomkern neben "
                  "Thomsons Atom. Über 90° gestreut: %s von %s Teilchen, in Thomsons Atom %s.",
                  {foilName, nucleusShare, format("%.0f", counts.done),
                   percent(shareBeyond90(counts.thomson, counts.done), t)})
            : t.tr(
                  "Links die Teilchen je Raumwinkel über dem Streuwinkel φ neben Rutherfords 1/sin⁴(φ/2) und der "
                  "Zählung von Geiger und Marsden 1913 (%s), rechts die Teilchen je 10°-Klasse. Über 90° gestreut: "
                  "%s von %s Teilchen.",
                  {foilName, nucleusShare, format("%.0f", counts.done)});
    Svg svg(width, height, title, description);
    svg.text(20, 24, title, "start", 14);

    // Left: the nucleus beside Rutherford and Geiger and Marsden, on their scale.
    const GeigerMarsdenComparison gm = compareBeamWithGeigerMarsden(counts, foil);
    const double scale = gm.beamFactor > 0 ? gm.beamFactor : 1.0;
    struct Step {
        double lo, hi, value;
        bool imprecise;
    };
    std::vector<Step> steps;
    for (int i = 0; i < beamClasses; i += 2) {
        const double lo = i * beamClassDeg, hi = (i + 2) * beamClassDeg;
        const double n = counts.nucleus[i] + counts.nucleus[i + 1];
        if (n > 0)
            steps.push_back(
                {lo, hi, n / solidAngle(lo, hi) * scale, counts.imprecise[i] + counts.imprecise[i + 1] > 0});
    }
    std::vector<double> values;
    for (const Step& s : steps) values.push_back(s.value);
    for (const GeigerMarsdenRow& row : gm.rows) values.push_back(row.measured.counts);
    std::vector<std::pair<double, double>> law;
    if (gm.lawFactor > 0) values.push_back(gm.lawFactor / sin4Half(10));
    const Box left{80, 70, 540, 390};
    const LogAxis axis = axisFor(values);
    frame(svg, left, axis, t.tr("Teilchen je Raumwinkel (angepasst an Geiger und Marsden)"), t);
    const double floorY = left.bottom;
    for (const Step& s : steps) {
        const double y = std::min(floorY, std::max(left.top, axis.y(left, s.value)));
        svg.line(angleX(left, s.lo), y, angleX(left, s.hi), y, s.imprecise ? "#c25e00" : "#1f5fbf", 3);
    }
    if (gm.lawFactor > 0) {
        for (double deg = 10; deg <= 180.0001; deg += 1) {
            const double y = axis.y(left, gm.lawFactor / sin4Half(deg));
            if (y >= left.top) law.emplace_back(angleX(left, deg), std::min(y, floorY));
        }
        svg.polyline(law, "#c0392b", 1.5);
    }
    for (const GeigerMarsdenRow& row : gm.rows)
        svg.circle(angleX(left, row.measured.angleDeg), axis.y(left, row.measured.counts), 4, "#000000");
    const double legendY = 445;
    svg.line(80, legendY - 4, 104, legendY - 4, "#1f5fbf", 3);
    svg.text(110, legendY, t.tr("Programm (je 5°-Klasse)"));
    svg.line(290, legendY - 4, 314, legendY - 4, "#c0392b", 1.5);
    svg.text(320, legendY, "Rutherford 1/sin⁴(φ/2)");
    svg.circle(480, legendY - 4, 4, "#000000");
    svg.text(490, legendY, t.tr("Geiger/Marsden 1913, %s", {foilName}));
    svg.text(80, legendY + 22,
             t.tr("über 90° gestreut: %s von %s Teilchen",
                  {percent(shareBeyond90(counts.nucleus, counts.done), t), format("%.0f", counts.done)}) +
                 (counts.hitNucleus > 0 ? ", " + t.tr("Kern getroffen: %s", {format("%.0f", counts.hitNucleus)}) : "") +
                 (counts.bound > 0 ? ", " + t.tr("gebunden: %s", {format("%.0f", counts.bound)}) : ""));

    // Right: the counts per 10-degree class, the nucleus beside Thomson's atom.
    const Box right{690, 70, 970, 390};
    constexpr int angleBins = 18;  // 10-degree classes
    std::array<double, angleBins> nucleus{}, thomson{};
    for (int i = 0; i < beamClasses; ++i) {
        nucleus[i * angleBins / beamClasses] += counts.nucleus[i];
        thomson[i * angleBins / beamClasses] += counts.thomson[i];
    }
    std::vector<double> countValues(nucleus.begin(), nucleus.end());
    countValues.insert(countValues.end(), thomson.begin(), thomson.end());
    countValues.push_back(1.0);
    const LogAxis countAxis = axisFor(countValues);
    frame(svg, right, countAxis, t.tr("Teilchen je 10°-Klasse"), t);
    for (int i = 0; i < angleBins; ++i) {
        const double x = angleX(right, i * 10.0), w = angleX(right, 10.0) - right.left;
        if (nucleus[i] > 0) {
            const double y = countAxis.y(right, nucleus[i]);
            svg.rect(x + 1, y, w / 2 - 1, right.bottom - y, "#1f5fbf");
        }
        if (thomson[i] > 0) {
            const double y = countAxis.y(right, thomson[i]);
            svg.rect(x + w / 2, y, w / 2 - 1, right.bottom - y, "#2e8b57");
        }
    }
    svg.rect(690, legendY - 11, 12, 12, "#1f5fbf");
    svg.text(708, legendY, t.tr("Atomkern"));
    const double radius = atomRadiusFm(setup.nucleus.z);
    if (!thomsonApplies(setup.particle)) {
        svg.text(690, legendY + 22, t.tr("Thomsons Atom: nur für α-Teilchen"));
        return svg.finish();
    }
    svg.rect(800, legendY - 11, 12, 12, "#2e8b57");
    svg.text(818, legendY, t.tr("Thomsons Atom"));
    svg.text(690, legendY + 22,
             t.tr("Thomson: über 90° gestreut %s", {percent(shareBeyond90(counts.thomson, counts.done), t)}));
    svg.text(690, legendY + 42,
             t.tr("größte Ablenkung im Atom %s",
                  {degrees(thomsonLargestDeg(setup.particle, setup.nucleus.z, energyMeV(setup), radius), t)}));
    return svg.finish();
}

}  // namespace kf
