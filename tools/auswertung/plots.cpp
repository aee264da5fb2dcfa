#include "tools/auswertung/plots.h"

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

#include <plplot/plstream.h>

namespace kf {

namespace {

constexpr int plotHeight = 700;

// Colour map 0 entries used below, set explicitly so the plots do not
// depend on PLplot's defaults.
const char* const simulatedMark = "○";

enum : int { white = 0, black = 1, blue = 2, red = 3, grey = 4, green = 5 };

void setColours(plstream& pls) {
    pls.scol0(white, 255, 255, 255);
    pls.scol0(black, 0, 0, 0);
    pls.scol0(blue, 0, 90, 200);
    pls.scol0(red, 210, 40, 30);
    pls.scol0(grey, 150, 150, 150);
    pls.scol0(green, 20, 140, 60);
}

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
std::string writePlot(const std::string& path, int width, const std::function<void(plstream&)>& draw) {
    std::string temp = directoryOf(path) + "/.kernflug-auswertung-XXXXXX";
    const int fd = mkstemp(temp.data());
    if (fd < 0) return "Das Bild »" + path + "« kann nicht angelegt werden: " + std::strerror(errno) + ".";
    ::close(fd);

    abortCount = 0;
    plsabort(countAbort);
    {
        plstream pls;
        pls.sdev("pngcairo");
        pls.sfnam(temp.c_str());
        pls.spage(0, 0, width, plotHeight, 0, 0);
        pls.scmap0n(16);
        setColours(pls);
        pls.init();
        pls.schr(0, 1.1);
        draw(pls);
    }  // the driver writes the file when the stream ends
    plsabort(nullptr);

    struct stat info {};
    if (abortCount > 0 || ::stat(temp.c_str(), &info) != 0 || info.st_size == 0) {
        ::unlink(temp.c_str());
        return "Das Bild »" + path + "« konnte nicht gezeichnet werden.";
    }
    ::chmod(temp.c_str(), 0666 & ~currentUmask());  // as an ordinary new file, not mkstemp's 0600
    if (std::rename(temp.c_str(), path.c_str()) != 0) {
        const std::string reason = std::strerror(errno);
        ::unlink(temp.c_str());
        return "Das Bild »" + path + "« konnte nicht geschrieben werden: " + reason + ".";
    }
    return {};
}

void drawLegend(plstream& pls, std::vector<const char*> texts, std::vector<PLINT> colours,
                std::vector<PLINT> styles, std::vector<PLINT> options, std::vector<PLINT> symbolNumbers,
                std::vector<const char*> symbols, PLINT position) {
    const auto n = static_cast<PLINT>(texts.size());
    std::vector<PLFLT> widths(n, 2.0), scales(n, 0.7);
    std::vector<PLINT> textColours(n, black), patterns(n, 0);
    std::vector<PLFLT> boxScales(n, 0.8), boxWidths(n, 1.0);
    PLFLT legendWidth = 0, legendHeight = 0;
    pls.legend(&legendWidth, &legendHeight, PL_LEGEND_BACKGROUND | PL_LEGEND_BOUNDING_BOX,
               position | PL_POSITION_VIEWPORT, 0.02, 0.02, 0.06, white, black, 1, 0, 0, n,
               options.data(), 0.6, 1.0, 2.0, 0.0, textColours.data(), texts.data(), colours.data(), patterns.data(),
               boxScales.data(), boxWidths.data(), colours.data(), styles.data(), widths.data(), colours.data(), scales.data(),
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

std::string plotAnglesOverP(const std::string& path, const std::string& title,
                            const std::vector<LineEvaluation>& lines) {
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

    return writePlot(path, 1200, [&](plstream& pls) {
        // The curve peaks in the middle and falls to both sides, so the
        // legend goes beside the plot rather than into it.
        pls.adv(0);
        pls.vpor(0.1, 0.62, 0.12, 0.9);
        pls.wind(pMin - margin, pMax + margin, 0, 185);
        pls.col0(black);
        pls.box("bcnst", 0, 0, "bcnstv", 30, 3);
        pls.lab("Stoßparameter p in fm", "Streuwinkel θ in Grad", title.c_str());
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
        std::vector<PLFLT> px, py;
        for (std::size_t i = 0; i < p.size(); ++i)
            if (!std::isnan(simulated[i])) {
                px.push_back(p[i]);
                py.push_back(simulated[i]);
            }
        pls.schr(0, 0.7);
        if (!px.empty()) pls.string(static_cast<PLINT>(px.size()), px.data(), py.data(), simulatedMark);
        pls.schr(0, 1.1);
        pls.col0(black);
        drawLegend(pls, {"Simulation (Programm)", "exakte Bahn", "Rutherford, asymptotisch"},
                   {blue, red, grey}, {1, 1, 2}, {PL_LEGEND_SYMBOL, PL_LEGEND_LINE, PL_LEGEND_LINE}, {1, 1, 1},
                   {simulatedMark, "", ""}, PL_POSITION_RIGHT | PL_POSITION_OUTSIDE);
    });
}

std::string plotScattering(const std::string& path, const std::string& title, const ScatteringTable& table) {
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

    return writePlot(path, 1000, [&](plstream& pls) {
        pls.col0(black);
        pls.env(0, 180, yMin, yMax, 0, 20);  // 20: logarithmic y axis
        pls.lab("Streuwinkel θ in Grad (Klassen zu 10°)", "Anzahl, mit |p| gewichtet", title.c_str());
        // The histogram as filled bars, so that empty classes stay visible
        // as gaps.
        for (int i = 0; i < angleBins; ++i) {
            if (!(table.simulated[i] > 0)) continue;
            const PLFLT x0 = edges[i] + 0.5, x1 = edges[i] + binWidthDeg - 0.5;
            const PLFLT xs[4] = {x0, x0, x1, x1};
            const PLFLT ys[4] = {yMin, logSimulated[i], logSimulated[i], yMin};
            pls.col0(blue);
            pls.fill(4, xs, ys);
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
        drawLegend(pls, {"Simulation (Programm)", "Rutherford 1/sin#u4#d(θ/2), gleiche Summe"}, {blue, red}, {1, 1},
                   {PL_LEGEND_COLOR_BOX, PL_LEGEND_LINE | PL_LEGEND_SYMBOL}, {1, 1}, {"", "#(850)"},
                   PL_POSITION_TOP | PL_POSITION_RIGHT | PL_POSITION_INSIDE);
    });
}

}  // namespace kf
