#include "tools/auswertung/page_view.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <sstream>

#include "files/slot_format.h"
#include "tools/auswertung/file_rows.h"
#include "tools/auswertung/geiger_marsden.h"
#include "tools/auswertung/report.h"
#include "tools/auswertung/spreadsheet_csv.h"
#include "tools/auswertung/svg_plots.h"

namespace kf {
namespace {

std::vector<std::uint8_t> threeLines() {
    std::ifstream in(std::string(KF_AUSWERTUNG_TESTDATA) + "/drei-linien.001", std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

std::size_t count(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (std::size_t i = text.find(part); i != std::string::npos; i = text.find(part, i + 1)) ++n;
    return n;
}

TEST(SpreadsheetCsv, SemicolonsDecimalCommasAndTextsKept) {
    const struct {
        const char* csv;
        const char* german;
    } cases[] = {
        {"Nr,p in fm\n", "Nr;p in fm\r\n"},
        {"1,-100.5,2.865514e-04,,x\n", "1;-100,5;2,865514e-04;;x\r\n"},
        {"\"a, b\",\"sagt \"\"ja\"\"\",c;d\n", "a, b;\"sagt \"\"ja\"\"\";\"c;d\"\r\n"},
        {"ungenau (Energiefehler über 1 %),1.0.0\n", "ungenau (Energiefehler über 1 %);1.0.0\r\n"},
        {"-,1e,+.5,7.,-3E+02\n", "-;1e;+.5;7,;-3E+02\r\n"},
    };
    for (const auto& c : cases) EXPECT_EQ(germanSpreadsheetCsv(c.csv), std::string("\xEF\xBB\xBF") + c.german);
}

// The curves beside a file's lines are the very values of the table.
TEST(SvgPlots, CurvesAgreeWithTheLineEvaluation) {
    const LineSetup setups[] = {
        {particleTable(2), nucleusTable(4), 50, 25, 1.0},
        {particleTable(2), nucleusTable(1), 80, -100, 1.0},
        {particleTable(1), nucleusTable(4), 50, 120, 1.0},
        {particleTable(2), nucleusTable(4), 50, 0, 1.0},
    };
    for (const LineSetup& s : setups) {
        const LineEvaluation line = evaluateLine(s);
        const CurvePoint point = exactCurvePoint(s);
        EXPECT_EQ(point.exactDeg, line.exact.angleDeg);
        EXPECT_EQ(point.rutherfordDeg, line.rutherfordDeg);
    }
}

TEST(SvgPlots, OneMarkPerLineAndOneCurvePairPerSetup) {
    std::vector<LineEvaluation> lines;
    for (double p : {-100.0, 25.0, 150.0})
        lines.push_back(evaluateLine({particleTable(2), nucleusTable(4), 50, p, 1.0}));
    lines.push_back(evaluateLine({particleTable(2), nucleusTable(4), 80, 25, 1.0}));
    const std::vector<AngleCurve> curves = curvesForLines(lines);
    ASSERT_EQ(curves.size(), 2u);
    EXPECT_EQ(curves[0].points.size(), 463u);
    const std::string svg = anglesOverPSvg("Titel & <mehr>", lines, curves);
    EXPECT_TRUE(svg.starts_with("<svg xmlns=\"http://www.w3.org/2000/svg\""));
    EXPECT_TRUE(svg.ends_with("</svg>\n"));
    EXPECT_NE(svg.find("<title>Titel &amp; &lt;mehr&gt;</title>"), std::string::npos);
    EXPECT_EQ(count(svg, "<circle"), lines.size() + 1);  // and the legend's
    EXPECT_EQ(count(svg, "<polyline"), 2 * curves.size());
    EXPECT_NE(svg.find("α-Teilchen, vx 80 %"), std::string::npos);
}

TEST(ClassFiles, FileAsTheToolTabulatesIt) {
    ClassFiles files;
    const std::vector<std::uint8_t> bytes = threeLines();
    const std::string json = files.addFile("drei-linien.001", bytes, bytes.size());
    std::ostringstream csv;
    writeLineCsv(csv, rowsOfRecords(parseSlotFile(bytes).records));
    std::string escaped;
    for (char c : csv.str()) escaped += c == '\n' ? std::string("\\n") : std::string(1, c);
    EXPECT_NE(json.find("\"csv\":\"" + escaped + "\""), std::string::npos);
    EXPECT_NE(json.find("\"nucleus\":\"Gold\""), std::string::npos);
    EXPECT_NE(json.find("\"headings\":[\"Nr\",\"Farbe\",\"Teilchen\",\"Kern\",\"vx/%\""), std::string::npos);
    EXPECT_NE(json.find("[\"1\",\"0 schwarz\",\"α-Teilchen\",\"Gold\",\"50,000\",\"9,500\",\"25,000\",\"982\""),
              std::string::npos);
    EXPECT_EQ(json.find("refused"), std::string::npos);
    // The tool's texts flush left (colour, particle, exit), its numbers right.
    EXPECT_NE(json.find("\"leftAligned\":[\"\",\"1\",\"1\",\"\",\"\",\"\",\"\",\"\",\"1\",\"\""), std::string::npos);
}

TEST(ClassFiles, DamagedFileRefusedAndTheOthersKept) {
    ClassFiles files;
    std::vector<std::uint8_t> bytes = threeLines();
    files.addFile("gut.001", bytes, bytes.size());
    bytes.push_back(0);
    const std::string refused = files.addFile("kaputt.002", bytes, bytes.size());
    EXPECT_NE(refused.find("\"refused\":\"Kernflug lädt diese Datei nicht: mit 79 Byte ist ihre Länge kein "
                           "Vielfaches von 26 Byte (einer Linie).\""),
              std::string::npos);
    // The good file's two alpha lines at gold still count.
    EXPECT_NE(files.geigerMarsden(Foil::gold).find("\"used\":2"), std::string::npos);
    EXPECT_NE(files.geigerMarsden(Foil::silver).find("keine Linie eines α-Teilchens an Silber"), std::string::npos);
}

TEST(ClassFiles, GeigerMarsdenOverEveryFileUntilOneIsRemoved) {
    ClassFiles files;
    const std::vector<std::uint8_t> bytes = threeLines();
    const std::string first = files.addFile("a", bytes, bytes.size());
    files.addFile("b", bytes, bytes.size());
    const std::string both = files.geigerMarsden(Foil::gold);
    EXPECT_NE(both.find("\"used\":4"), std::string::npos);
    // One beam for each vx, each from both files; the electrons named.
    EXPECT_NE(both.find("\"heading\":\"α-Teilchen an Gold, vx 50 %: 2 Linien aus 2 Dateien\""), std::string::npos);
    EXPECT_NE(both.find("\"heading\":\"α-Teilchen an Gold, vx 80 %: 2 Linien aus 2 Dateien\""), std::string::npos);
    EXPECT_NE(both.find("Nicht gezählt: a, Linie 3, ein Elektron"), std::string::npos);
    EXPECT_NE(both.find("Nicht gezählt: b, Linie 3, ein Elektron"), std::string::npos);
    // The law's factor is the tool's: it depends on the 1913 counts only.
    EXPECT_NE(both.find("A = 30,64"), std::string::npos);
    ASSERT_TRUE(first.starts_with("{\"id\":1,"));
    files.removeFile(1);
    EXPECT_NE(files.geigerMarsden(Foil::gold).find("\"used\":2"), std::string::npos);
}

// One CSV for the class: what `tabelle a b --csv` writes, the file in the
// last column; a single file keeps the tool's 19 columns.
TEST(ClassFiles, OneCsvOfEveryFile) {
    ClassFiles files;
    const std::vector<std::uint8_t> bytes = threeLines();
    files.addFile("a", bytes, bytes.size());
    auto csvOf = [](const std::vector<std::string>& names) {
        std::vector<TableRow> rows;
        for (const std::string& name : names)
            for (TableRow row : rowsOfRecords(parseSlotFile(threeLines()).records)) {
                if (names.size() > 1) row.file = name;
                rows.push_back(row);
            }
        std::ostringstream out;
        writeLineCsv(out, rows);
        std::string escaped;
        for (char c : out.str()) escaped += c == '\n' ? std::string("\\n") : std::string(1, c);
        return "{\"csv\":\"" + escaped + "\"";
    };
    EXPECT_TRUE(files.allFilesCsv().starts_with(csvOf({"a"})));
    files.addFile("b", bytes, bytes.size());
    EXPECT_TRUE(files.allFilesCsv().starts_with(csvOf({"a", "b"})));
}

// An English view: its texts and numbers English, the tool's CSV the same
// bytes, the spreadsheet's with points and commas.
TEST(ClassFiles, EnglishViewTheSameCsv) {
    ClassFiles german, english({Language{"en"}});
    const std::vector<std::uint8_t> bytes = threeLines();
    const std::string de = german.addFile("a", bytes, bytes.size()), en = english.addFile("a", bytes, bytes.size());
    auto member = [](const std::string& json, const std::string& name) {
        const std::size_t at = json.find("\"" + name + "\":\"") + name.size() + 4;
        return json.substr(at, json.find("\",\"", at) - at);
    };
    EXPECT_EQ(member(de, "csv"), member(en, "csv"));
    EXPECT_NE(en.find("\"9.500\""), std::string::npos);
    EXPECT_NE(en.find("\"alpha particle\""), std::string::npos);
    // The spreadsheet's rows are the tool's, with CRLF; its headings English.
    const std::string csv = member(en, "csv"), sheet = member(en, "csvSheet");
    std::string crlf;
    for (const char c : csv.substr(csv.find("\\n")))
        crlf += c == 'n' && crlf.back() == '\\' ? "u000d\\n" : std::string(1, c);
    EXPECT_TRUE(sheet.starts_with("\xEF\xBB\xBFNo,Colour,Particle,Nucleus,vx in %,E in MeV,p in fm,")) << sheet;
    EXPECT_TRUE(sheet.ends_with(crlf)) << sheet;
    const std::string gm = english.geigerMarsden(Foil::gold);
    EXPECT_EQ(gm.find("Nicht gezählt"), std::string::npos) << gm;
    EXPECT_EQ(gm.find("eure Linien"), std::string::npos) << gm;
    EXPECT_NE(english.tableII().find("[\"150\",\"22.2\",\"19.3\",\"33.1\",\"28.8\"]"), std::string::npos);
}

// The headings of every CSV the view offers come from the catalogue in the
// spreadsheet's form of each language; the German form keeps the tool's.
TEST(SpreadsheetCsv, HeadingsFromTheCatalogue) {
    std::vector<TableRow> rows = rowsOfRecords(parseSlotFile(threeLines()).records);
    std::ostringstream lines, allFiles, counts;
    writeLineCsv(lines, rows);
    for (TableRow& row : rows) row.file = "a";
    writeLineCsv(allFiles, rows);
    std::vector<ClassLine> classLines;
    for (const TableRow& row : rows)
        if (row.evaluation) classLines.push_back({"a", row.number, *row.evaluation});
    const ClassComparison classes = compareClassWithGeigerMarsden(classLines, Foil::gold);
    writeGeigerMarsdenCsv(counts, classes.groups.at(0).comparison, true, groupHeading(classes.groups[0]));
    for (const std::string& csv : {lines.str(), allFiles.str(), counts.str()}) {
        const std::string headingLine = csv.substr(0, csv.find('\n'));
        EXPECT_EQ(spreadsheetCsv(csv, {}), germanSpreadsheetCsv(csv));
        for (const Catalogue& catalogue : auswertungCatalogues()) {
            std::istringstream headings(headingLine);
            for (std::string heading; std::getline(headings, heading, ',');) {
                const bool found = std::any_of(catalogue.texts.begin(), catalogue.texts.end(),
                                               [&](const Translation& t) { return heading == t.german; });
                EXPECT_TRUE(found) << catalogue.language << ": " << heading;
            }
        }
    }
    const ToolTexts french{Language{"fr"}};
    const std::string sheet = spreadsheetCsv(counts.str(), french);
    const std::string byteOrderMark = "\xEF\xBB\xBF";
    EXPECT_TRUE(sheet.starts_with(byteOrderMark + "Angle en degrés;Taux de comptage relatif;")) << sheet;
    EXPECT_NE(sheet.find("\r\n150;33,1;"), std::string::npos) << sheet;
}

// How the lines were counted is said for one line and for several, naming
// them as the column does ("eure Linien").
TEST(ClassFiles, CountingSentenceForOneLineAndForSeveral) {
    const struct {
        const char* language;
        const char* one;
        const char* two;
    } cases[] = {
        {"de", "Eure Linien: 1 Linie, ", "Eure Linien: 2 Linien, "},
        {"en", "Your lines: 1 line, ", "Your lines: 2 lines, "},
        {"fr", "Vos lignes : 1 ligne, ", "Vos lignes : 2 lignes, "},
    };
    const std::vector<std::uint8_t> bytes = threeLines();
    for (const auto& c : cases) {
        // The file's two alpha lines have different vx: a group of one line
        // each; the same file twice makes them groups of two.
        ClassFiles files({Language{c.language}});
        files.addFile("a", bytes, bytes.size());
        const std::string one = files.geigerMarsden(Foil::gold);
        EXPECT_NE(one.find(std::string("\"fit\":\"") + c.one), std::string::npos) << c.language << one;
        files.addFile("b", bytes, bytes.size());
        const std::string two = files.geigerMarsden(Foil::gold);
        EXPECT_NE(two.find(std::string("\"fit\":\"") + c.two), std::string::npos) << c.language << two;
    }
}

}  // namespace
}  // namespace kf
