#include "tools/auswertung/svg_plots.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <numbers>
#include <sstream>

#include "platform/text.h"
#include "tools/auswertung/report.h"

namespace kf {

namespace {

constexpr double width = 960, height = 560;
constexpr double left = 80, right = 640, top = 56, bottom = 500;
constexpr double curveStepFm = 1.0;
constexpr int maxLegendEntries = 16;  // as many as fit beside the plot
constexpr double beamEdgeFm = 231.0;

const char* const blue = "#005ac8";
// One colour for each setup's pair of curves; dark enough for a grey copy.
const char* const curveColours[] = {"#d2281e", "#005ac8", "#1a7a36", "#7a2ea8", "#8a5200", "#007a80"};
const char* const red = "#d2281e";
// Dark enough for 3 : 1 against the white ground, as a mark must be.
const char* const orange = "#c25e00";

std::string num(double v) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.2f", v);
    return buffer;
}

std::string escaped(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '&')
            out += "&amp;";
        else if (c == '<')
            out += "&lt;";
        else if (c == '>')
            out += "&gt;";
        else if (c == '"')
            out += "&quot;";
        else
            out += c;
    }
    return out;
}

// A linear map from a value range onto a pixel range.
struct Axis {
    double from, to, pixelFrom, pixelTo;
    double operator()(double v) const { return pixelFrom + (v - from) / (to - from) * (pixelTo - pixelFrom); }
};

// Named by its title, so that the file alone (opened, or put into a
// document) tells a screen reader what it shows.
class Svg {
public:
    explicit Svg(const std::string& title) {
        out_ << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << width << "\" height=\"" << height
             << "\" viewBox=\"0 0 " << width << ' ' << height
             << "\" role=\"img\" font-family=\"DejaVu Sans, Arial, sans-serif\" font-size=\"15\">\n"
             << "<title>" << escaped(title) << "</title>\n"
             << "<rect width=\"100%\" height=\"100%\" fill=\"#fff\"/>\n";
        text((left + right) / 2, 30, title, "middle", " font-size=\"17\"");
    }
    void text(double x, double y, const std::string& s, const char* anchor = "start", const char* extra = "") {
        out_ << "<text x=\"" << num(x) << "\" y=\"" << num(y) << "\" text-anchor=\"" << anchor << "\"" << extra << '>'
             << escaped(s) << "</text>\n";
    }
    void line(double x0, double y0, double x1, double y1, const char* colour, double w = 1,
              const char* dash = nullptr) {
        out_ << "<line x1=\"" << num(x0) << "\" y1=\"" << num(y0) << "\" x2=\"" << num(x1) << "\" y2=\"" << num(y1)
             << "\" stroke=\"" << colour << "\" stroke-width=\"" << w << '"';
        if (dash) out_ << " stroke-dasharray=\"" << dash << '"';
        out_ << "/>\n";
    }
    // Runs of points that have a value; a missing one breaks the line.
    void polyline(const std::vector<std::pair<double, double>>& points, const std::vector<bool>& present,
                  const char* colour, double w, const char* dash = nullptr) {
        std::size_t i = 0;
        while (i < points.size()) {
            while (i < points.size() && !present[i]) ++i;
            std::string run;
            std::size_t j = i;
            for (; j < points.size() && present[j]; ++j)
                run += num(points[j].first) + "," + num(points[j].second) + " ";
            if (j > i + 1) {
                out_ << "<polyline fill=\"none\" stroke=\"" << colour << "\" stroke-width=\"" << w << '"';
                if (dash) out_ << " stroke-dasharray=\"" << dash << '"';
                out_ << " points=\"" << run << "\"/>\n";
            }
            i = j;
        }
    }
    void circle(double x, double y, double r, const char* colour, bool filled = false) {
        out_ << "<circle cx=\"" << num(x) << "\" cy=\"" << num(y) << "\" r=\"" << r << "\" fill=\""
             << (filled ? colour : "none") << "\" stroke=\"" << colour << "\" stroke-width=\"1.5\"/>\n";
    }
    void cross(double x, double y, double r, const char* colour) {
        line(x - r, y - r, x + r, y + r, colour, 2);
        line(x - r, y + r, x + r, y - r, colour, 2);
    }
    void square(double x, double y, double r, const char* colour, bool filled = true) {
        out_ << "<rect x=\"" << num(x - r) << "\" y=\"" << num(y - r) << "\" width=\"" << 2 * r << "\" height=\""
             << 2 * r << "\" fill=\"" << (filled ? colour : "#fff") << "\" stroke=\"" << colour
             << "\" stroke-width=\"1.5\"/>\n";
    }
    void frame() {
        out_ << "<rect x=\"" << left << "\" y=\"" << top << "\" width=\"" << right - left << "\" height=\""
             << bottom - top << "\" fill=\"none\" stroke=\"#000\"/>\n";
    }
    void axisNames(const std::string& x, const std::string& y) {
        text((left + right) / 2, bottom + 44, x, "middle");
        out_ << "<text transform=\"translate(24," << num((top + bottom) / 2)
             << ") rotate(-90)\" text-anchor=\"middle\">" << escaped(y) << "</text>\n";
    }
    std::string finish() {
        out_ << "</svg>\n";
        return out_.str();
    }

private:
    std::ostringstream out_;
};

// Legend entries beside the plot: a sample drawn by the caller at (x, y).
template <typename Sample>
void legendEntry(Svg& svg, int index, const std::string& label, Sample sample) {
    const double y = top + 14 + index * 26;
    sample(right + 28, y - 5);
    svg.text(right + 48, y, label);
}

std::string superscript(int n) {
    static const char* const digits[] = {"⁰", "¹", "²", "³", "⁴", "⁵", "⁶", "⁷", "⁸", "⁹"};
    std::string s = n < 0 ? "⁻" : "";
    for (char c : std::to_string(std::abs(n))) s += digits[c - '0'];
    return s;
}

double sin4Half(double angleDeg) {
    const double s = std::sin(angleDeg * std::numbers::pi / 360.0);
    return s * s * s * s;
}

}  // namespace

std::vector<AngleCurve> curvesForLines(const std::vector<LineEvaluation>& lines) {
    std::vector<AngleCurve> curves;
    for (const LineEvaluation& line : lines) {
        const LineSetup& s = line.setup;
        const bool known = std::any_of(curves.begin(), curves.end(), [&](const AngleCurve& c) {
            return c.setup.particle.charge == s.particle.charge && c.setup.vx == s.vx &&
                   c.setup.timeScale == s.timeScale && c.setup.nucleus.z == s.nucleus.z;
        });
        if (known) continue;
        AngleCurve curve;
        curve.setup = s;
        const int steps = static_cast<int>(2 * beamEdgeFm / curveStepFm);
        for (int i = 0; i <= steps; ++i) {
            LineSetup at = s;
            at.p = -beamEdgeFm + i * curveStepFm;
            curve.p.push_back(at.p);
            curve.points.push_back(exactCurvePoint(at));
        }
        curves.push_back(std::move(curve));
    }
    return curves;
}

std::string anglesOverPSvg(const std::string& title, const std::vector<LineEvaluation>& lines,
                           const std::vector<AngleCurve>& curves, const ToolTexts& t) {
    const Axis x{-240, 240, left, right};
    const Axis y{0, 185, bottom, top};
    Svg svg(title);
    for (int a = 0; a <= 180; a += 30) {
        svg.line(left, y(a), right, y(a), "#e4e4e4");
        svg.text(left - 8, y(a) + 5, std::to_string(a), "end");
    }
    for (int p = -200; p <= 200; p += 50) {
        svg.line(x(p), bottom, x(p), bottom + 6, "#000");
        svg.text(x(p), bottom + 22, std::to_string(p), "middle");
    }
    svg.frame();
    svg.axisNames(t.tr("Stoßparameter p in fm"), t.tr("Streuwinkel θ in Grad"));

    auto colourOf = [&](std::size_t i) { return curveColours[i % std::size(curveColours)]; };
    for (std::size_t k = 0; k < curves.size(); ++k) {
        const AngleCurve& curve = curves[k];
        std::vector<std::pair<double, double>> exact, law;
        std::vector<bool> hasExact, hasLaw;
        for (std::size_t i = 0; i < curve.p.size(); ++i) {
            const CurvePoint& c = curve.points[i];
            exact.push_back({x(curve.p[i]), y(c.exactDeg.value_or(0))});
            hasExact.push_back(c.exactDeg.has_value() && std::isfinite(*c.exactDeg));
            law.push_back({x(curve.p[i]), y(c.rutherfordDeg)});
            hasLaw.push_back(std::isfinite(c.rutherfordDeg));
        }
        svg.polyline(law, hasLaw, colourOf(k), 1.2, "6 4");
        svg.polyline(exact, hasExact, colourOf(k), 2);
    }
    bool anyImprecise = false;
    for (const LineEvaluation& line : lines) {
        if (!line.simulated.angleDeg || !std::isfinite(*line.simulated.angleDeg)) continue;
        const double px = x(std::clamp(line.setup.p, -240.0, 240.0)), py = y(*line.simulated.angleDeg);
        if (isImprecise(line.simulated)) {
            svg.cross(px, py, 4.5, orange);
            anyImprecise = true;
        } else {
            svg.circle(px, py, 4.5, "#000");
        }
    }

    int entry = 0;
    legendEntry(svg, entry++, t.tr("Linien (Programm)"),
                [&](double lx, double ly) { svg.circle(lx, ly, 4.5, "#000"); });
    if (anyImprecise)
        legendEntry(svg, entry++, t.tr("ungenau (ΔE/E > 1 %)"),
                    [&](double lx, double ly) { svg.cross(lx, ly, 4.5, orange); });
    legendEntry(svg, entry++, t.tr("exakte Bahn"),
                [&](double lx, double ly) { svg.line(lx - 12, ly, lx + 12, ly, "#000", 2); });
    legendEntry(svg, entry++, t.tr("Rutherford, asymptotisch"),
                [&](double lx, double ly) { svg.line(lx - 12, ly, lx + 12, ly, "#000", 1.2, "6 4"); });
    entry++;
    for (std::size_t k = 0; k < curves.size(); ++k) {
        if (entry >= maxLegendEntries && k + 1 < curves.size()) {
            legendEntry(svg, entry, t.tr("und %s weitere", {std::to_string(curves.size() - k)}), [](double, double) {});
            break;
        }
        const LineSetup& s = curves[k].setup;
        const std::string label =
            s.timeScale != 1.0 ? t.tr("%s, vx %s %, Zeitfaktor %s",
                                      {t.name(s.particle.name), t.number(s.vx, "%g"), t.number(s.timeScale, "%g")})
                               : t.tr("%s, vx %s %", {t.name(s.particle.name), t.number(s.vx, "%g")});
        legendEntry(svg, entry++, label,
                    [&](double lx, double ly) { svg.line(lx - 12, ly, lx + 12, ly, colourOf(k), 4); });
    }
    return svg.finish();
}

std::string geigerMarsdenSvg(const std::string& title, const GeigerMarsdenComparison& comparison,
                             const std::string& beamLabel, const ToolTexts& t) {
    double lowest = std::numeric_limits<double>::infinity(), highest = 1;
    auto include = [&](double v) {
        if (v > 0 && std::isfinite(v)) {
            lowest = std::min(lowest, v);
            highest = std::max(highest, v);
        }
    };
    for (const GeigerMarsdenRow& row : comparison.rows) {
        include(row.measured.counts);
        if (row.beam) include(*row.beam + row.beamError.value_or(0));
        if (row.beam && row.beamError && *row.beam > *row.beamError) include(*row.beam - *row.beamError);
    }
    if (!std::isfinite(lowest)) lowest = 1;
    const int decadeFrom = static_cast<int>(std::floor(std::log10(lowest)));
    const int decadeTo = static_cast<int>(std::ceil(std::log10(highest) + 0.1));
    const Axis x{0, 180, left, right};
    const Axis logY{static_cast<double>(decadeFrom), static_cast<double>(decadeTo), bottom, top};
    auto y = [&](double v) { return logY(std::log10(v)); };

    Svg svg(title);
    for (int d = decadeFrom; d <= decadeTo; ++d) {
        svg.line(left, logY(d), right, logY(d), "#e4e4e4");
        svg.text(left - 8, logY(d) + 5, "10" + superscript(d), "end");
    }
    for (int a = 0; a <= 180; a += 30) {
        svg.line(x(a), bottom, x(a), bottom + 6, "#000");
        svg.text(x(a), bottom + 22, std::to_string(a), "middle");
    }
    svg.frame();
    svg.axisNames(t.tr("Streuwinkel φ in Grad"), t.tr("Anzahl je Raumwinkel"));

    std::vector<std::pair<double, double>> law;
    std::vector<bool> present;
    for (double a = 1.0; a <= 180.0; a += 0.5) {
        const double v = comparison.lawFactor / sin4Half(a);
        const bool inside = comparison.lawFactor > 0 && std::isfinite(v) && std::log10(v) <= decadeTo;
        law.push_back({x(a), inside ? y(v) : 0});
        present.push_back(inside);
    }
    svg.polyline(law, present, red, 2);
    bool anyImprecise = false, anyFew = false;
    for (const GeigerMarsdenRow& row : comparison.rows) {
        svg.circle(x(row.measured.angleDeg), y(row.measured.counts), 5, "#000", true);
        if (!row.beam || !(*row.beam > 0)) continue;
        const double bx = x(row.measured.angleDeg);
        const char* colour = row.beamImprecise ? orange : blue;
        if (row.beamError) {
            // Down to the bottom of the plot where the bar reaches zero.
            const double low = *row.beam - *row.beamError;
            const double y0 = low > 0 ? std::min(y(low), bottom) : bottom, y1 = y(*row.beam + *row.beamError);
            svg.line(bx, y0, bx, y1, colour, 1.5);
            svg.line(bx - 4, y1, bx + 4, y1, colour, 1.5);
            if (low > 0) svg.line(bx - 4, y0, bx + 4, y0, colour, 1.5);
        }
        if (row.beamImprecise) {
            svg.cross(bx, y(*row.beam), 5, orange);
            anyImprecise = true;
        } else {
            svg.square(bx, y(*row.beam), 4.5, blue, !row.few());
        }
        anyFew = anyFew || row.few();
    }
    int entry = 0;
    legendEntry(svg, entry++, t.tr("Geiger und Marsden 1913"),
                [&](double lx, double ly) { svg.circle(lx, ly, 5, "#000", true); });
    legendEntry(svg, entry++, t.tr("Rutherford, angepasst"),
                [&](double lx, double ly) { svg.line(lx - 12, ly, lx + 12, ly, red, 2); });
    legendEntry(svg, entry++, beamLabel, [&](double lx, double ly) {
        svg.square(lx, ly, 4.5, blue);
        svg.line(lx, ly - 10, lx, ly + 10, blue, 1.5);
    });
    if (anyFew)
        legendEntry(svg, entry++, t.tr("wenige Linien (unter %s)", {t.number(fewCounts, "%g")}),
                    [&](double lx, double ly) { svg.square(lx, ly, 4.5, blue, false); });
    if (anyImprecise)
        legendEntry(svg, entry++, t.tr("Klasse mit ungenauen Linien"),
                    [&](double lx, double ly) { svg.cross(lx, ly, 5, orange); });
    return svg.finish();
}

}  // namespace kf
