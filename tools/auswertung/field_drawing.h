#pragma once
// The drawing area as vectors, through PLplot: what bild writes as PDF or
// SVG, and what a worksheet places on its page.
#include <plplot/plstream.h>

#include <functional>
#include <string>
#include <vector>

#include "tools/auswertung/line_evaluation.h"
#include "tools/auswertung/picture.h"

namespace kf {

struct DrawnLine {
    int number = 0;  // the record's place in the file, as tabelle counts
    int colour = 0;
    LineSetup setup;
    bool imprecise = false;
    std::vector<std::vector<ScreenPoint>> runs;  // polylines inside the area
};

struct FieldDrawing {
    NucleusType nucleus;
    PictureOptions options;
    std::vector<DrawnLine> lines;
};

// The records as a load draws them: the nucleus of the first record, every
// line through the integrator's own points.
FieldDrawing prepareFieldDrawing(const std::vector<LineRecord>& records, const PictureOptions& options);

// Into the viewport given in normalised page coordinates; for paper with
// ticks in fm outside it, a number at each line's end and a legend.
// textScale scales every text of the drawing (1 on a page of its own).
void drawField(plstream& pls, const FieldDrawing& drawing, PLFLT left, PLFLT right, PLFLT bottom, PLFLT top,
               PLFLT textScale);

// A page of width x height points through a PLplot cairo device, written
// to a temporary file and renamed over path. Empty on success, else a
// German message.
std::string writePlotPage(const std::string& path, const char* device, int width, int height,
                          const std::function<void(plstream&)>& draw);

}  // namespace kf
