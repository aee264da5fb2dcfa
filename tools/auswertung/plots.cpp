#include "tools/auswertung/plots.h"

#include <plplot/plstream.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <limits>
#include <numbers>

#include "files/slot_format.h"
#include "platform/surface.h"
#include "platform/text.h"
#include "tools/auswertung/field_drawing.h"

namespace kf {

namespace {

constexpr int plotHeight = 700;

// Colour map 0 entries used below, set explicitly so the plots do not
// depend on PLplot's defaults.
const char* const simulatedMark = "○";

enum : int { white = 0, black = 1, blue = 2, red = 3, grey = 4, green = 5, orange = 6, purple = 7 };

void setColours(plstream& pls) {
    pls.scol0(white, 255, 255, 255);
    pls.scol0(black, 0, 0, 0);
    pls.scol0(blue, 0, 90, 200);
    pls.scol0(red, 210, 40, 30);
    pls.scol0(grey, 150, 150, 150);
    pls.scol0(green, 20, 140, 60);
    pls.scol0(orange, 230, 120, 0);
    pls.scol0(purple, 130, 50, 160);
}

const char* const impreciseMark = "×";
const char* const impreciseLegend = "ungenau (ΔE/E > 1 %)";

std::string directoryOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

mode_t currentUmask() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

int abortCount = 0;
void countAbort(const char*) { ++abortCount; }

// PLplot opens its output itself and ends the process when it cannot, so it
// gets a file of ours that exists already: a temporary one beside the
// target, renamed over it once the plot is complete.
std::string writePlot(const std::string& path, int width, const ToolTexts& t,
                      const std::function<void(plstream&)>& draw, const char* device = "pngcairo",
                      int height = plotHeight) {
    std::string temp = directoryOf(path) + "/.kernflug-auswertung-XXXXXX";
    const int fd = mkstemp(temp.data());
    if (fd < 0) return t.tr("Das Bild »%s« kann nicht angelegt werden: %s.", {path, std::strerror(errno)});
    ::close(fd);

    abortCount = 0;
    plsabort(countAbort);
    {
        plstream pls;
        pls.sdev(device);
        pls.sfnam(temp.c_str());
        pls.spage(0, 0, width, height, 0, 0);
        pls.scmap0n(32);
        setColours(pls);
        pls.init();
        pls.schr(0, 1.1);
        draw(pls);
    }  // the driver writes the file when the stream ends
    plsabort(nullptr);

    struct stat info {};
    if (abortCount > 0 || ::stat(temp.c_str(), &info) != 0 || info.st_size == 0) {
        ::unlink(temp.c_str());
        return t.tr("Das Bild »%s« konnte nicht gezeichnet werden.", {path});
    }
    ::chmod(temp.c_str(), 0666 & ~currentUmask());  // as an ordinary new file, not mkstemp's 0600
    if (std::rename(temp.c_str(), path.c_str()) != 0) {
        const std::string reason = std::strerror(errno);
        ::unlink(temp.c_str());
        return t.tr("Das Bild »%s« konnte nicht geschrieben werden: %s.", {path, reason});
    }
    return {};
}

// The texts are catalogue keys, shown in the language of t.
void drawLegend(plstream& pls, std::vector<const char*> texts, std::vector<PLINT> colours, std::vector<PLINT> styles,
                std::vector<PLINT> options, std::vector<PLINT> symbolNumbers, std::vector<const char*> symbols,
                PLINT position, PLFLT textScale = 1.0, const ToolTexts& t = {}) {
    const auto n = static_cast<PLINT>(texts.size());
    std::vector<std::string> translated;
    for (const char* text : texts) translated.push_back(t.tr(text));
    for (PLINT i = 0; i < n; ++i) texts[i] = translated[i].c_str();
    std::vector<PLFLT> widths(n, 2.0), scales(n, 0.7);
    std::vector<PLINT> textColours(n, black), patterns(n, 0);
    std::vector<PLFLT> boxScales(n, 0.8), boxWidths(n, 1.0);
    PLFLT legendWidth = 0, legendHeight = 0;
    pls.legend(&legendWidth, &legendHeight, PL_LEGEND_BACKGROUND | PL_LEGEND_BOUNDING_BOX,
               position | PL_POSITION_VIEWPORT, 0.02, 0.02, 0.06, white, black, 1, 0, 0, n, options.data(), 0.6,
               textScale, 2.0, 0.0, textColours.data(), texts.data(), colours.data(), patterns.data(), boxScales.data(),
               boxWidths.data(), colours.data(), styles.data(), widths.data(), colours.data(), scales.data(),
               symbolNumbers.data(), symbols.data());
}

// Runs of consecutive points that have a value; a missing angle (a bound
// orbit) breaks the line.
void drawBrokenLine(plstream& pls, const std::vector<PLFLT>& x, const std::vector<PLFLT>& y) {
    std::size_t i = 0;
    while (i < x.size()) {
        while (i < x.size() && std::isnan(y[i])) ++i;
        std::size_t j = i;
        while (j < x.size() && !std::isnan(y[j])) ++j;
        if (j > i) pls.line(static_cast<PLINT>(j - i), &x[i], &y[i]);
        i = j;
    }
}

}  // namespace

std::string plotAnglesOverP(const std::string& path, const std::string& title, const std::vector<LineEvaluation>& lines,
                            const ToolTexts& t) {
    constexpr PLFLT nan = std::numeric_limits<PLFLT>::quiet_NaN();
    std::vector<PLFLT> p, simulated, exact, rutherford;
    for (const LineEvaluation& line : lines) {
        p.push_back(line.setup.p);
        simulated.push_back(line.simulated.angleDeg.value_or(nan));
        exact.push_back(line.exact.angleDeg.value_or(nan));
        rutherford.push_back(line.rutherfordDeg);
    }
    PLFLT pMin = p.empty() ? -231 : *std::min_element(p.begin(), p.end());
    PLFLT pMax = p.empty() ? 231 : *std::max_element(p.begin(), p.end());
    if (pMax - pMin < 1) {
        pMin -= 1;
        pMax += 1;
    }
    const PLFLT margin = (pMax - pMin) * 0.02;

    return writePlot(path, 1200, t, [&](plstream& pls) {
        // The curve peaks in the middle and falls to both sides, so the
        // legend goes beside the plot rather than into it.
        pls.adv(0);
        pls.vpor(0.1, 0.62, 0.12, 0.9);
        pls.wind(pMin - margin, pMax + margin, 0, 185);
        pls.col0(black);
        pls.box("bcnst", 0, 0, "bcnstv", 30, 3);
        pls.lab(t.tr("Stoßparameter p in fm").c_str(), t.tr("Streuwinkel θ in Grad").c_str(), title.c_str());
        pls.col0(grey);
        pls.lsty(2);
        pls.width(1.5);
        drawBrokenLine(pls, p, rutherford);
        pls.lsty(1);
        pls.width(2.0);
        pls.col0(red);
        drawBrokenLine(pls, p, exact);
        pls.col0(blue);
        pls.width(1.0);
        std::vector<PLFLT> px, py, ix, iy;
        for (std::size_t i = 0; i < p.size(); ++i)
            if (!std::isnan(simulated[i])) {
                auto& xs = isImprecise(lines[i].simulated) ? ix : px;
                auto& ys = isImprecise(lines[i].simulated) ? iy : py;
                xs.push_back(p[i]);
                ys.push_back(simulated[i]);
            }
        pls.schr(0, 0.7);
        if (!px.empty()) pls.string(static_cast<PLINT>(px.size()), px.data(), py.data(), simulatedMark);
        pls.col0(orange);
        if (!ix.empty()) pls.string(static_cast<PLINT>(ix.size()), ix.data(), iy.data(), impreciseMark);
        pls.schr(0, 1.1);
        pls.col0(black);
        if (ix.empty())
            drawLegend(pls, {"Simulation (Programm)", "exakte Bahn", "Rutherford, asymptotisch"}, {blue, red, grey},
                       {1, 1, 2}, {PL_LEGEND_SYMBOL, PL_LEGEND_LINE, PL_LEGEND_LINE}, {1, 1, 1},
                       {simulatedMark, "", ""}, PL_POSITION_RIGHT | PL_POSITION_OUTSIDE, 1.0, t);
        else
            drawLegend(pls, {"Simulation (Programm)", impreciseLegend, "exakte Bahn", "Rutherford, asymptotisch"},
                       {blue, orange, red, grey}, {1, 1, 1, 2},
                       {PL_LEGEND_SYMBOL, PL_LEGEND_SYMBOL, PL_LEGEND_LINE, PL_LEGEND_LINE}, {1, 1, 1, 1},
                       {simulatedMark, impreciseMark, "", ""}, PL_POSITION_RIGHT | PL_POSITION_OUTSIDE, 1.0, t);
    });
}

std::string plotScattering(const std::string& path, const std::string& title, const ScatteringTable& table,
                           const ToolTexts& t) {
    // Counts on a logarithmic axis: PLplot plots their logarithms and labels
    // the axis with the powers of ten.
    std::vector<PLFLT> edges, logSimulated, centres, logLaw;
    PLFLT lowest = std::numeric_limits<PLFLT>::infinity(), highest = 1;
    for (int i = 0; i < angleBins; ++i) {
        for (double w : {table.simulated[i], table.law[i]})
            if (w > 0) {
                lowest = std::min<PLFLT>(lowest, w);
                highest = std::max<PLFLT>(highest, w);
            }
    }
    if (!std::isfinite(lowest)) lowest = 1;
    const PLFLT yMin = std::floor(std::log10(lowest)) - 0.2;
    const PLFLT yMax = std::ceil(std::log10(highest) + 0.3);
    for (int i = 0; i < angleBins; ++i) {
        edges.push_back(i * binWidthDeg);
        logSimulated.push_back(table.simulated[i] > 0 ? std::log10(table.simulated[i]) : yMin);
        if (table.law[i] > 0) {
            centres.push_back((i + 0.5) * binWidthDeg);
            logLaw.push_back(std::log10(table.law[i]));
        }
    }

    return writePlot(path, 1000, t, [&](plstream& pls) {
        pls.col0(black);
        pls.env(0, 180, yMin, yMax, 0, 20);  // 20: logarithmic y axis
        pls.lab(t.tr("Streuwinkel θ in Grad (Klassen zu 10°)").c_str(), t.tr("Anzahl, mit |p| gewichtet").c_str(),
                title.c_str());
        // The histogram as filled bars, so that empty classes stay visible
        // as gaps.
        for (int i = 0; i < angleBins; ++i) {
            if (!(table.simulated[i] > 0)) continue;
            const PLFLT x0 = edges[i] + 0.5, x1 = edges[i] + binWidthDeg - 0.5;
            const PLFLT xs[4] = {x0, x0, x1, x1};
            const PLFLT ys[4] = {yMin, logSimulated[i], logSimulated[i], yMin};
            pls.col0(blue);
            pls.fill(4, xs, ys);
            // The lines marked "ungenau" as a bar of their own in front,
            // read off the same logarithmic axis.
            if (table.imprecise[i] > 0) {
                const PLFLT top = std::max(yMin, std::log10(table.imprecise[i]));
                const PLFLT ym[4] = {yMin, top, top, yMin};
                pls.col0(orange);
                pls.fill(4, xs, ym);
            }
        }
        pls.col0(red);
        pls.width(2.5);
        if (!centres.empty()) {
            pls.line(static_cast<PLINT>(centres.size()), centres.data(), logLaw.data());
            pls.poin(static_cast<PLINT>(centres.size()), centres.data(), logLaw.data(), 17);
        }
        pls.width(1.0);
        pls.col0(black);
        pls.box("bcst", 0, 0, "bcstl", 0, 0);
        const bool anyImprecise =
            std::any_of(table.imprecise.begin(), table.imprecise.end(), [](double w) { return w > 0; });
        if (anyImprecise)
            drawLegend(pls,
                       {"Simulation (Programm)", "davon ungenau (Energiefehler > 1 %)",
                        "Rutherford 1/sin#u4#d(θ/2), gleiche Summe"},
                       {blue, orange, red}, {1, 1, 1},
                       {PL_LEGEND_COLOR_BOX, PL_LEGEND_COLOR_BOX, PL_LEGEND_LINE | PL_LEGEND_SYMBOL}, {1, 1, 1},
                       {"", "", "#(850)"}, PL_POSITION_TOP | PL_POSITION_RIGHT | PL_POSITION_INSIDE, 1.0, t);
        else
            drawLegend(pls, {"Simulation (Programm)", "Rutherford 1/sin#u4#d(θ/2), gleiche Summe"}, {blue, red}, {1, 1},
                       {PL_LEGEND_COLOR_BOX, PL_LEGEND_LINE | PL_LEGEND_SYMBOL}, {1, 1}, {"", "#(850)"},
                       PL_POSITION_TOP | PL_POSITION_RIGHT | PL_POSITION_INSIDE, 1.0, t);
    });
}

namespace {

// How the beams of several groups are told apart, also in grey: each its
// own marker and dash besides its colour.
struct BeamStyle {
    PLINT colour;
    PLINT dash;
    PLINT marker;             // PLplot's symbol code for poin
    const char* legendGlyph;  // the same shape as a Hershey glyph
};
constexpr BeamStyle beamStyles[] = {
    {blue, 1, 6, "#(841)"},
    {green, 2, 7, "#(842)"},
    {purple, 3, 4, "#(840)"},
    {black, 4, 11, "#(843)"},
};
// Groups drawn side by side at each angle, so that their error bars do not
// hide one another.
constexpr PLFLT beamSpacingDeg = 1.2;

}  // namespace

std::string plotGeigerMarsden(const std::string& path, const std::string& title, const std::vector<PlottedBeam>& beams,
                              const ToolTexts& t) {
    std::vector<PLFLT> angles, logCounts, curveX, curveY;
    PLFLT lowest = std::numeric_limits<PLFLT>::infinity(), highest = 1;
    auto include = [&](double v) {
        if (v > 0) {
            lowest = std::min<PLFLT>(lowest, v);
            highest = std::max<PLFLT>(highest, v);
        }
    };
    // Every beam is compared with the same table, so its rows and its law
    // are those of the first.
    const GeigerMarsdenComparison& first = *beams.front().comparison;
    for (const GeigerMarsdenRow& row : first.rows) {
        angles.push_back(row.measured.angleDeg);
        logCounts.push_back(std::log10(row.measured.counts));
        include(row.measured.counts);
    }
    for (const PlottedBeam& beam : beams)
        for (const GeigerMarsdenRow& row : beam.comparison->rows)
            if (row.beam) include(*row.beam + row.beamError.value_or(0));
    if (!std::isfinite(lowest)) lowest = 1;
    const PLFLT yMin = std::floor(std::log10(lowest)) - 0.2;
    // Room above the counts of the small angles for the legend's entries of
    // further beams.
    const PLFLT yMax = std::ceil(std::log10(highest) + 0.3) + static_cast<PLFLT>(beams.size() / 2);
    // The law from where it passes the top of the plot to straight back.
    for (double a = 1.0; a <= 180.0; a += 0.5) {
        const double s = std::sin(a * std::numbers::pi / 360.0);
        const double y = std::log10(first.lawFactor / (s * s * s * s));
        if (y > yMax || !std::isfinite(y)) continue;
        curveX.push_back(a);
        curveY.push_back(y);
    }

    return writePlot(path, 1000, t, [&](plstream& pls) {
        pls.col0(black);
        pls.env(0, 180, yMin, yMax, 0, 20);
        pls.lab(t.tr("Streuwinkel φ in Grad").c_str(), t.tr("Zählrate je Raumwinkel (relativ)").c_str(), title.c_str());
        pls.col0(red);
        pls.width(2.0);
        if (!curveX.empty()) pls.line(static_cast<PLINT>(curveX.size()), curveX.data(), curveY.data());
        // Each beam's value at each measured angle, as a bar across the
        // class it was counted in.
        bool anyImprecise = false;
        for (std::size_t g = 0; g < beams.size(); ++g) {
            const BeamStyle& style = beamStyles[g % std::size(beamStyles)];
            const PLFLT shift = (static_cast<PLFLT>(g) - static_cast<PLFLT>(beams.size() - 1) / 2) * beamSpacingDeg;
            std::vector<PLFLT> bx, by, ix, iy;
            for (const GeigerMarsdenRow& row : beams[g].comparison->rows) {
                if (!row.beam) continue;
                anyImprecise = anyImprecise || row.beamImprecise;
                const PLFLT y = std::log10(*row.beam), x = row.measured.angleDeg + shift;
                const PLFLT xs[2] = {row.classFromDeg, row.classToDeg}, ys[2] = {y, y};
                pls.col0(row.beamImprecise ? orange : style.colour);
                pls.lsty(style.dash);
                pls.width(3.0);
                pls.line(2, xs, ys);
                pls.lsty(1);
                // Its Poisson uncertainty, down to the foot of the plot where it reaches zero.
                if (row.beamError) {
                    const PLFLT low = *row.beam - *row.beamError;
                    PLFLT ex[1] = {x}, lo[1] = {low > 0 ? std::max(std::log10(low), yMin) : yMin},
                          hi[1] = {std::log10(*row.beam + *row.beamError)};
                    pls.width(1.5);
                    pls.erry(1, ex, lo, hi);
                }
                (row.beamImprecise ? ix : bx).push_back(x);
                (row.beamImprecise ? iy : by).push_back(y);
            }
            pls.width(1.0);
            pls.ssym(0, 1.3);
            pls.col0(style.colour);
            if (!bx.empty()) pls.poin(static_cast<PLINT>(bx.size()), bx.data(), by.data(), style.marker);
            pls.col0(orange);
            if (!ix.empty()) pls.poin(static_cast<PLINT>(ix.size()), ix.data(), iy.data(), style.marker);
        }
        pls.col0(black);
        pls.ssym(0, 1.6);
        if (!angles.empty()) pls.poin(static_cast<PLINT>(angles.size()), angles.data(), logCounts.data(), 17);
        pls.ssym(0, 1.0);
        pls.box("bcst", 0, 0, "bcstl", 0, 0);
        std::vector<const char*> texts = {"Geiger und Marsden 1913", "Rutherford A/sin#u4#d(φ/2), angepasst 30°–150°"};
        std::vector<PLINT> colours = {black, red}, styles = {1, 1}, options = {PL_LEGEND_SYMBOL, PL_LEGEND_LINE},
                           numbers = {1, 1};
        std::vector<const char*> symbols = {"#(850)", ""};
        for (std::size_t g = 0; g < beams.size(); ++g) {
            const BeamStyle& style = beamStyles[g % std::size(beamStyles)];
            texts.push_back(beams[g].legend.c_str());
            colours.push_back(style.colour);
            styles.push_back(style.dash);
            options.push_back(PL_LEGEND_LINE | PL_LEGEND_SYMBOL);
            numbers.push_back(1);
            symbols.push_back(style.legendGlyph);
        }
        if (anyImprecise) {
            texts.push_back("Programm, Klasse mit ungenauen Linien");
            colours.push_back(orange);
            styles.push_back(1);
            options.push_back(PL_LEGEND_LINE);
            numbers.push_back(1);
            symbols.push_back("");
        }
        // Several beams' entries are long: smaller, so that the legend stays
        // inside the frame.
        drawLegend(pls, texts, colours, styles, options, numbers, symbols,
                   PL_POSITION_TOP | PL_POSITION_RIGHT | PL_POSITION_INSIDE, beams.size() > 1 ? 0.8 : 1.0, t);
    });
}

namespace {

// The program plots points, not lines: where one pass moves farther than
// this (in pixels), the screen shows separate dots, and so the polyline
// breaks there instead of drawing a straight stroke the screen never shows.
constexpr double jumpLimit = 3.0;

// Where a line runs inside the area: its points cut into runs that stay
// inside and make no jump, each thinned to points at least half a unit
// apart (slow electrons take millions of passes on a few pixels).
std::vector<std::vector<ScreenPoint>> visibleRuns(const std::vector<ScreenPoint>& points) {
    auto inside = [](const ScreenPoint& p) {
        return p.x >= fieldLeft && p.x <= fieldLeft + fieldWidth - 1 && p.y >= fieldTop &&
               p.y <= fieldTop + fieldHeight - 1;
    };
    std::vector<std::vector<ScreenPoint>> runs;
    std::vector<ScreenPoint> run;
    auto finish = [&] {
        if (run.size() >= 2) runs.push_back(run);
        run.clear();
    };
    const ScreenPoint* previous = nullptr;
    for (const ScreenPoint& p : points) {
        const bool jump = previous && std::hypot(p.x - previous->x, p.y - previous->y) > jumpLimit;
        previous = &p;
        if (!inside(p) || jump) finish();
        if (!inside(p)) continue;
        if (!run.empty() && std::hypot(p.x - run.back().x, p.y - run.back().y) < 0.5 && &p != &points.back()) continue;
        run.push_back(p);
    }
    finish();
    return runs;
}

constexpr int vectorColourBase = 8;  // cmap0 entries 8..23 hold the screen's palette, or the paper's

void setScreenColours(plstream& pls, bool print) {
    for (int i = 0; i < 16; ++i) {
        const std::uint32_t c = print ? printRgb(i) : palette[i];
        pls.scol0(vectorColourBase + i, c >> 16 & 0xFF, c >> 8 & 0xFF, c & 0xFF);
    }
}

constexpr int legendWidth = 250;  // points beside the area on paper

PLINT screenColour(int index) { return vectorColourBase + std::clamp(index, 0, 15); }

// On paper every line gets a dash pattern of its own besides its colour,
// so that lines stay apart on a grey copy; PLplot's pattern 2 (short
// dashes) is kept for the lines marked "ungenau".
constexpr PLINT impreciseStyle = 2;
PLINT printStyle(std::size_t index) {
    static const PLINT styles[] = {1, 3, 4, 5, 6, 7, 8};
    return styles[index % std::size(styles)];
}

}  // namespace

std::string writePlotPage(const std::string& path, const char* device, int width, int height,
                          const std::function<void(plstream&)>& draw) {
    return writePlot(path, width, {}, draw, device, height);
}

FieldDrawing prepareFieldDrawing(const std::vector<LineRecord>& records, const PictureOptions& options) {
    // What a load puts in force: the nucleus from the first record, the
    // particle from each record's charge factor.
    FieldDrawing drawing;
    drawing.nucleus = nucleusTable(4);
    if (!records.empty()) drawing.nucleus = nucleusOfFile(drawing.nucleus, records.front().z);
    drawing.options = options;
    const int angle = options.view == View::oblique ? 15 : 0;
    for (std::size_t i = 0; i < records.size(); ++i) {
        const LineRecord& r = records[i];
        if (r.vx == 0.0) continue;
        DrawnLine line;
        line.number = static_cast<int>(i + 1);
        line.colour = r.colour;
        line.setup = {particleForChargeFactor(r.chargeFactor), drawing.nucleus, r.vx, r.p, r.timeScale};
        drawing.lines.push_back(std::move(line));
    }
    std::vector<LineSetup> setups;
    for (const DrawnLine& line : drawing.lines) setups.push_back(line.setup);
    const std::vector<LineEvaluation> evaluations = evaluateLines(setups);
    for (std::size_t i = 0; i < drawing.lines.size(); ++i) {
        drawing.lines[i].imprecise = isImprecise(evaluations[i].simulated);
        drawing.lines[i].runs = visibleRuns(integratorPoints(setups[i], angle));
    }
    return drawing;
}

void drawField(plstream& pls, const FieldDrawing& drawing, PLFLT left, PLFLT right, PLFLT bottomEdge, PLFLT top,
               PLFLT textScale) {
    const PictureOptions& options = drawing.options;
    const NucleusType& nucleus = drawing.nucleus;
    const bool print = options.print;
    const int angle = options.view == View::oblique ? 15 : 0;
    // World coordinates: screen columns, rows counted upwards from the
    // bottom of the area, so that the area is drawn pixel for point.
    const PLFLT bottom = fieldTop + fieldHeight;
    auto wx = [](double x) { return x - fieldLeft; };
    auto wy = [&](double y) { return bottom - y; };

    setScreenColours(pls, print);
    pls.vpor(left, right, bottomEdge, top);
    pls.wind(0, fieldWidth, 0, fieldHeight);
    const PLFLT bx[4] = {0, 0, fieldWidth, fieldWidth}, by[4] = {0, fieldHeight, fieldHeight, 0};
    pls.col0(screenColour(3));
    pls.fill(4, bx, by);

    // The nucleus, its label and the axes, where the screen has them.
    std::vector<PLFLT> cx, cy;
    for (int k = 0; k <= 72; ++k) {
        const double a = k * std::numbers::pi / 36;
        cx.push_back(wx(400 + nucleus.radius * std::cos(a)));
        cy.push_back(wy(234 + nucleus.radius * std::sin(a)));
    }
    pls.col0(screenColour(nucleus.colour));
    pls.fill(static_cast<PLINT>(cx.size()), cx.data(), cy.data());
    pls.schr(0, 0.9 * textScale);
    // Above the nucleus and left of the axis that runs up from it.
    pls.ptex(wx(398), wy(234 - nucleus.radius - 9), 1, 0, 1, options.texts.tr("Kern").c_str());
    if (print) {
        pls.col0(screenColour(0));
        pls.width(1.0);
        pls.line(static_cast<PLINT>(cx.size()), cx.data(), cy.data());
    }
    const double s = std::sin(angle * std::numbers::pi / 180), c = std::cos(angle * std::numbers::pi / 180);
    const double tipX = std::nearbyint((400 * c - 234 * s) * c + 234 * s), tipZ = std::nearbyint(234 * c + 400 * s);
    const double ends[3][2] = {{tipX + 232, 634 - tipX}, {800 - tipX, tipZ - 228}, {400, 468 - tipZ}};
    const char* names[3] = {"x", "y", "z"};
    pls.col0(screenColour(0));
    for (int k = 0; k < 3; ++k) {
        const PLFLT ax[2] = {wx(400), wx(ends[k][0])}, ay[2] = {wy(234), wy(ends[k][1])};
        pls.line(2, ax, ay);
        pls.ptex(wx(ends[k][0] + (k == 0 ? -6 : k == 1 ? 4 : -8)), wy(ends[k][1] + 4), 1, 0, 0, names[k]);
    }

    pls.width(print ? 1.6 : 1.2);
    for (std::size_t i = 0; i < drawing.lines.size(); ++i) {
        const DrawnLine& line = drawing.lines[i];
        pls.col0(screenColour(line.colour));
        if (print) pls.lsty(line.imprecise ? impreciseStyle : printStyle(i));
        for (const auto& run : line.runs) {
            std::vector<PLFLT> xs, ys;
            for (const ScreenPoint& p : run) {
                xs.push_back(wx(p.x));
                ys.push_back(wy(p.y));
            }
            pls.line(static_cast<PLINT>(xs.size()), xs.data(), ys.data());
        }
    }
    pls.lsty(1);

    // Texts are sized in millimetres, the area in its own units: the size of
    // a text there, for spacing the texts so that none covers another.
    PLFLT defaultHeight = 0, textHeight = 0, spaceX0 = 0, spaceX1 = 0, spaceY0 = 0, spaceY1 = 0;
    PLFLT portX0 = 0, portX1 = 0, portY0 = 0, portY1 = 0;
    pls.gspa(spaceX0, spaceX1, spaceY0, spaceY1);
    pls.gvpd(portX0, portX1, portY0, portY1);
    const PLFLT unitsPerMmX = fieldWidth / ((portX1 - portX0) * (spaceX1 - spaceX0));
    const PLFLT unitsPerMmY = fieldHeight / ((portY1 - portY0) * (spaceY1 - spaceY0));
    struct Box {
        PLFLT x0, x1, y0, y1;
    };
    std::vector<Box> taken;
    // The box of a text at ptex's reference point (x, y) with justification
    // just; its glyphs are taken a little wider than they are, to be safe.
    auto boxOf = [&](const std::string& text, PLFLT x, PLFLT y, PLFLT just) {
        pls.gchr(defaultHeight, textHeight);
        const auto glyphs = std::count_if(text.begin(), text.end(), [](char glyph) { return (glyph & 0xC0) != 0x80; });
        const PLFLT w = static_cast<PLFLT>(glyphs) * 0.75 * textHeight * unitsPerMmX;
        const PLFLT h = 1.35 * textHeight * unitsPerMmY;
        return Box{x - just * w, x + (1 - just) * w, y - h / 2, y + h / 2};
    };
    auto overlaps = [&](const Box& b) {
        return std::any_of(taken.begin(), taken.end(),
                           [&](const Box& o) { return b.x0 < o.x1 && o.x0 < b.x1 && b.y0 < o.y1 && o.y0 < b.y1; });
    };

    // A printed area has ticks on its four edges (PLplot's, 3 mm long):
    // the texts inside keep clear of them by a millimetre more.
    const PLFLT clearX = print ? 4 * unitsPerMmX : 0, clearY = print ? 4 * unitsPerMmY : 0;

    // Scale bar and axis names, as in the picture of the area, a text's
    // height apart whatever the size of the drawing.
    pls.width(1.0);
    pls.col0(screenColour(0));
    pls.schr(0, 0.9 * textScale);
    const PLFLT x0 = 12 + clearX, y0 = 16 + clearY;
    const PLFLT sx[2] = {x0, x0 + 100}, sy[2] = {y0, y0};
    pls.line(2, sx, sy);
    for (PLFLT t : {x0, x0 + 50, x0 + 100}) {
        const PLFLT tx[2] = {t, t}, ty[2] = {y0, y0 + (t == x0 + 50 ? 2 : 4)};
        pls.line(2, tx, ty);
    }
    // Its name above its end marks, not on the bar.
    pls.gchr(defaultHeight, textHeight);
    const PLFLT barName = y0 + 5 + 0.6 * textHeight * unitsPerMmY;
    pls.ptex(x0 + 50, barName, 1, 0, 0.5, "100 fm");
    taken.push_back(boxOf("100 fm", x0 + 50, barName, 0.5));
    const std::string axisNames[2] = {
        options.texts.tr("x: Stoßparameter p"),
        options.texts.tr(options.view == View::above ? "y: Flugrichtung" : "y: Flugrichtung, schräg")};
    // Both names left of the axis that runs up from the nucleus and of its
    // letter: a language with longer names gets them smaller.
    const PLFLT nameX = 8 + clearX;
    const PLFLT nameRoom = std::min(wx(400), wx(ends[1][0])) - 4 - nameX;
    PLFLT widest = 0;
    for (const std::string& name : axisNames) {
        const Box box = boxOf(name, nameX, 0, 0);
        widest = std::max(widest, box.x1 - box.x0);
    }
    if (widest > nameRoom) pls.schr(0, 0.9 * textScale * nameRoom / widest);
    pls.gchr(defaultHeight, textHeight);
    const PLFLT nameStep = std::max<PLFLT>(12, 1.5 * textHeight * unitsPerMmY);
    const PLFLT firstName = fieldHeight - std::max<PLFLT>(14, clearY + 0.7 * textHeight * unitsPerMmY);
    for (int k = 0; k < 2; ++k) {
        const PLFLT at = firstName - k * nameStep;
        pls.ptex(nameX, at, 1, 0, 0, axisNames[k].c_str());
        taken.push_back(boxOf(axisNames[k], nameX, at, 0));
    }

    if (print) {
        // Each line's number where it leaves, pulled a little into the area.
        // Where lines leave close together the numbers go one under the
        // other, in the order the lines leave along the edge, so that none
        // covers another and each stays next to its line.
        struct EndLabel {
            std::string text;
            PLFLT x, y, just;
        };
        std::vector<EndLabel> labels;
        for (const DrawnLine& line : drawing.lines) {
            if (line.runs.empty()) continue;
            const ScreenPoint end = line.runs.back().back();
            const double x = std::clamp(wx(end.x), 8.0 + clearX, fieldWidth - 8.0 - clearX);
            labels.push_back({line.imprecise ? options.texts.tr("%s ungenau", {std::to_string(line.number)})
                                             : std::to_string(line.number),
                              x, std::clamp(wy(end.y), 6.0 + clearY, fieldHeight - 10.0 - clearY),
                              x > fieldWidth / 2 ? 1.0 : 0.0});
        }
        std::stable_sort(labels.begin(), labels.end(), [](const EndLabel& a, const EndLabel& b) { return a.y > b.y; });
        pls.schr(0, 0.8 * textScale);
        pls.col0(screenColour(0));
        for (EndLabel& label : labels) {
            Box box = boxOf(label.text, label.x, label.y, label.just);
            const PLFLT step = (box.y1 - box.y0) / 4;
            for (int tries = 0; overlaps(box) && tries < 400; ++tries) {
                label.y -= step;
                box = boxOf(label.text, label.x, label.y, label.just);
            }
            taken.push_back(box);
            pls.ptex(label.x, label.y, 1, 0, label.just, label.text.c_str());
        }
    }

    if (!print) return;
    // Ticks in fm from the centre of the nucleus: across the beam in both
    // views (1 fm a point), along it only from above, where it is not
    // foreshortened.
    pls.col0(screenColour(0));
    pls.wind(fieldLeft - 400.0, fieldLeft + fieldWidth - 400.0, 234.0 - bottom, 234.0 - fieldTop);
    pls.schr(0, textScale);
    pls.box("bcnst", 100, 2, options.view == View::above ? "bcnstv" : "bc", 100, 2);
    // The ticks give positions: x across the beam, y along it (the line
    // with p = 10 fm leaves at x = 140 fm).
    pls.mtex("b", 2.6, 0.5, 0.5, options.texts.tr("x in fm").c_str());
    if (options.view == View::above) pls.mtex("l", 4.4, 0.5, 0.5, options.texts.tr("y in fm").c_str());
    pls.wind(0, fieldWidth, 0, fieldHeight);

    // The legend: number, particle and impact parameter in the line's
    // colour and pattern.
    std::vector<std::string> texts;
    std::vector<PLINT> colours, styles;
    for (std::size_t i = 0; i < drawing.lines.size(); ++i) {
        const DrawnLine& line = drawing.lines[i];
        const ToolTexts& t = options.texts;
        // The screen's short name ("α particle"): the legend has the German one's room.
        const std::string particle = utf8FromCp437(translate(t.language, utf8FromCp437(line.setup.particle.name)));
        texts.push_back(t.tr(line.imprecise ? "%s  %s, p = %s fm, ungenau" : "%s  %s, p = %s fm",
                             {std::to_string(line.number), particle, t.number(line.setup.p, "%g")}));
        colours.push_back(screenColour(line.colour));
        styles.push_back(line.imprecise ? impreciseStyle : printStyle(i));
    }
    if (texts.empty()) return;
    std::vector<const char*> textPointers;
    for (const std::string& t : texts) textPointers.push_back(t.c_str());
    const auto n = static_cast<PLINT>(texts.size());
    // No taller than the area, whatever the number of lines: the legend's
    // rows are spaced by the current text height, two heights a row, and a
    // little goes to its frame.
    pls.gchr(defaultHeight, textHeight);
    const PLFLT areaMm = fieldHeight / unitsPerMmY;
    const PLFLT shrink = std::min<PLFLT>(1, areaMm / (2.0 * textHeight * (n + 1)));
    pls.schr(0, textScale * shrink);
    drawLegend(pls, textPointers, colours, styles, std::vector<PLINT>(n, PL_LEGEND_LINE), std::vector<PLINT>(n, 1),
               std::vector<const char*>(n, ""), PL_POSITION_RIGHT | PL_POSITION_OUTSIDE, 0.75 * textScale * shrink);
    pls.schr(0, 1.0);
}

std::string writeVectorDrawing(const std::string& path, const char* device, const std::vector<LineRecord>& records,
                               const PictureOptions& options) {
    const FieldDrawing drawing = prepareFieldDrawing(records, options);
    // On paper margins take the ticks and their labels, and on the right
    // the legend.
    const int marginLeft = options.print ? 64 : 0, marginBottom = options.print ? 40 : 0,
              marginRight = options.print ? legendWidth : 0, marginTop = options.print ? 8 : 0;
    const int width = fieldWidth + marginLeft + marginRight, height = fieldHeight + marginBottom + marginTop;
    return writePlot(
        path, width, options.texts,
        [&](plstream& pls) {
            pls.adv(0);
            drawField(pls, drawing, static_cast<PLFLT>(marginLeft) / width,
                      static_cast<PLFLT>(marginLeft + fieldWidth) / width, static_cast<PLFLT>(marginBottom) / height,
                      static_cast<PLFLT>(marginBottom + fieldHeight) / height, 1.0);
        },
        device, height);
}

}  // namespace kf
