#include "tools/auswertung/cli.h"

#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <sstream>

#include "files/slot_format.h"
#include "platform/png_writer.h"
#include "tests/headless_harness.h"
#include "tests/support/faulty_file_system.h"
#include "tools/auswertung/picture.h"

namespace kf {
namespace {

const std::string threeLines = std::string(KF_AUSWERTUNG_TESTDATA) + "/drei-linien.001";

struct CliRun {
    int status;
    std::string out;
    std::string err;
};

CliRun run(const std::vector<std::string>& args, FileSystem& files = hostFileSystem(),
           Language language = Language::german) {
    std::ostringstream out, err;
    const int status = runAuswertung(args, out, err, files, language);
    return {status, out.str(), err.str()};
}

std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, separator)) parts.push_back(part);
    if (!text.empty() && text.back() == separator) parts.push_back("");
    return parts;
}

double number(const std::string& field) {
    std::size_t used = 0;
    const double value = std::stod(field, &used);
    EXPECT_EQ(used, field.size()) << field;
    return value;
}

TEST(Tabelle, ThreeRecordsAsText) {
    const CliRun r = run({"tabelle", threeLines});
    ASSERT_EQ(r.status, exitDone) << r.err;
    EXPECT_EQ(r.err, "");
    const std::vector<std::string> lines = split(r.out, '\n');
    // Heading, three rows, the note on the real columns, the electron's
    // note and its line, the empty rest after the last newline; no line is
    // "ungenau", so no note on that.
    ASSERT_EQ(lines.size(), 8u) << r.out;
    EXPECT_TRUE(lines[0].starts_with("Nr  Farbe")) << lines[0];
    EXPECT_NE(lines[0].find("θ exakt/°"), std::string::npos);
    EXPECT_NE(lines[0].find("θ real/°  rmin real/fm  Hinweis"), std::string::npos);
    EXPECT_TRUE(lines[4].starts_with("θ real, rmin real: ein echtes α-Teilchen")) << lines[4];
    EXPECT_EQ(r.out.find("ungenau"), std::string::npos);
    // The default line: the values the screen and the exact orbit give,
    // with the German decimal comma.
    EXPECT_NE(lines[1].find("0 schwarz  α-Teilchen  Gold  50,000   9,500    25,000"), std::string::npos) << lines[1];
    EXPECT_NE(lines[1].find("(633|330)   106,82     106,81        66,23          66,21"), std::string::npos)
        << lines[1];
    // Beside it the real 9.5 MeV alpha particle at 25 fm from gold: 51°.
    EXPECT_TRUE(lines[1].ends_with("115,34     51,19         39,69")) << lines[1];
    EXPECT_NE(lines[2].find("1 blau"), std::string::npos);
    EXPECT_NE(lines[2].find("-100,000"), std::string::npos);
    EXPECT_NE(lines[3].find("4 rot      Elektron"), std::string::npos) << lines[3];
    EXPECT_NE(lines[3].find("1,300"), std::string::npos);
    // No real orbit for the electron: a dash, and why, with lambda and eta.
    EXPECT_TRUE(lines[3].ends_with("—             —")) << lines[3];
    EXPECT_TRUE(lines[5].starts_with("Elektron: θ real und rmin real fehlen (—)")) << lines[5];
    EXPECT_EQ(lines[6], "  Linie 3: E = 1,300 MeV, λ = 714 fm, η = 0,60");
    // The columns line up under their headings, counted in characters
    // (α takes two bytes).
    auto column = [](const std::string& line, const std::string& what) {
        const std::size_t at = line.find(what);
        return std::count_if(line.begin(), line.begin() + static_cast<long>(at),
                             [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; });
    };
    EXPECT_EQ(column(lines[1], "(633|330)"), column(lines[0], "Austritt"));
}

TEST(Tabelle, ThreeRecordsAsCsv) {
    const CliRun r = run({"tabelle", threeLines, "--csv"});
    ASSERT_EQ(r.status, exitDone) << r.err;
    const std::vector<std::string> lines = split(r.out, '\n');
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines.back(), "");
    const std::vector<std::string> heading = split(lines[0], ',');
    ASSERT_EQ(heading.size(), 19u);
    EXPECT_EQ(heading[4], "vx in %");
    EXPECT_EQ(heading[16], "Winkel real in Grad");
    EXPECT_EQ(heading[18], "Hinweis");
    const struct {
        const char* particle;
        double vx, e, p;
        int colour;
    } expected[] = {{"α-Teilchen", 50, 9.5, 25, 0}, {"α-Teilchen", 80, 15.2, -100, 1}, {"Elektron", 50, 1.3, 120, 4}};
    for (int i = 0; i < 3; ++i) {
        const std::vector<std::string> f = split(lines[i + 1], ',');
        ASSERT_EQ(f.size(), 19u) << lines[i + 1];
        EXPECT_EQ(number(f[0]), i + 1);
        EXPECT_EQ(number(f[1]), expected[i].colour);
        EXPECT_EQ(f[2], expected[i].particle);
        EXPECT_EQ(f[3], "Gold");
        EXPECT_DOUBLE_EQ(number(f[4]), expected[i].vx);
        EXPECT_DOUBLE_EQ(number(f[5]), expected[i].e);
        EXPECT_DOUBLE_EQ(number(f[6]), expected[i].p);
        const bool electron = i == 2;
        for (int c = 7; c < (electron ? 16 : 18); ++c) number(f[c]);  // every measured column is a plain number
        EXPECT_NEAR(number(f[10]), number(f[11]), 1.0) << "simulated against exact angle, line " << i + 1;
        if (electron) {
            // No real orbit: empty cells, and the note says why.
            EXPECT_EQ(f[16], "");
            EXPECT_EQ(f[17], "");
            EXPECT_EQ(f[18], "keine klassische Bahn (λ = 714 fm; η = 0.60)");
        } else {
            EXPECT_EQ(f[18], "");
        }
    }
    EXPECT_NEAR(number(split(lines[1], ',')[10]), 106.82, 0.01);
}

TEST(Tabelle, EmptyRecordAndUnknownNucleus) {
    test::Fixture folder(false);
    // An empty slot (vx = 0) and, in the first record, an atomic number the
    // program does not know: it keeps the old nucleus's look and takes the
    // number. A second record is a line drawn with that charge.
    std::string bytes(52, '\0');
    bytes[25] = 127;
    std::ifstream three(threeLines, std::ios::binary);
    std::string drawn(26, '\0');
    three.read(drawn.data(), 26);
    bytes.replace(26, 26, drawn);
    folder.writeFile("Kernflug.001", bytes);
    const CliRun r = run({"tabelle", folder.path("Kernflug.001").string()});
    ASSERT_EQ(r.status, exitDone) << r.err;
    const std::vector<std::string> lines = split(r.out, '\n');
    EXPECT_NE(lines[1].find("Z = 127 unbekannt"), std::string::npos) << r.out;
    EXPECT_NE(lines[1].find("leer"), std::string::npos) << r.out;
    // The program's own columns for the second line are there, the real
    // ones are not: there is no nucleus to take them from.
    EXPECT_NE(lines[2].find("Z = 127 unbekannt  50,000"), std::string::npos) << lines[2];
    EXPECT_TRUE(lines[2].ends_with("—             —")) << lines[2];
    EXPECT_NE(r.err.find("Hinweis: "), std::string::npos);
    EXPECT_NE(r.err.find("Z = 127"), std::string::npos) << r.err;
}

std::string threeLinesBytes() {
    std::ifstream in(threeLines, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The test file with every record's nucleus set to copper.
std::string copperCopy() {
    std::string bytes = threeLinesBytes();
    for (std::size_t at = 25; at < bytes.size(); at += 26) bytes[at] = 29;
    return bytes;
}

TEST(GroupWork, SeveralFilesEachWithItsOwnNucleus) {
    test::Fixture folder(false);
    folder.writeFile("kupfer.001", copperCopy());
    const std::string copper = folder.path("kupfer.001").string();
    const CliRun text = run({"tabelle", copper, threeLines});
    ASSERT_EQ(text.status, exitDone) << text.err;
    const std::vector<std::string> lines = split(text.out, '\n');
    EXPECT_EQ(lines[0], "Datei »" + copper + "«:");
    EXPECT_NE(lines[2].find("α-Teilchen  Kupfer"), std::string::npos) << lines[2];
    const auto gold = std::find(lines.begin(), lines.end(), "Datei »" + threeLines + "«:");
    ASSERT_NE(gold, lines.end()) << text.out;
    EXPECT_NE((gold + 2)->find("α-Teilchen  Gold"), std::string::npos) << *(gold + 2);
    EXPECT_EQ(text.err, "");

    // One CSV, the file in a last column; a single file keeps 19 columns.
    const CliRun csv = run({"tabelle", copper, threeLines, "--csv"});
    const std::vector<std::string> rows = split(csv.out, '\n');
    ASSERT_EQ(rows.size(), 1u + 6 + 1);
    EXPECT_TRUE(rows[0].ends_with(",Hinweis,Datei")) << rows[0];
    EXPECT_TRUE(rows[1].ends_with("," + copper)) << rows[1];
    EXPECT_TRUE(rows[6].ends_with("," + threeLines)) << rows[6];

    // Put end to end, the program shows all six lines at copper: said so.
    folder.writeFile("beide.001", copperCopy() + threeLinesBytes());
    const CliRun joined = run({"tabelle", folder.path("beide.001").string()});
    ASSERT_EQ(joined.status, exitDone);
    EXPECT_NE(joined.err.find("enthält Linien für verschiedene Kerne (Z = 29 und Z = 79)"), std::string::npos)
        << joined.err;
    EXPECT_EQ(split(joined.out, '\n')[6].find("Gold"), std::string::npos);

    // zusammenfuegen writes one file of one nucleus and refuses a mix.
    const std::string merged = folder.path("Kernflug.009").string();
    const CliRun mixed = run({"zusammenfuegen", merged, copper, threeLines});
    EXPECT_EQ(mixed.status, exitBadInput);
    EXPECT_NE(mixed.err.find("Nicht zusammengefügt: »" + copper + "« hat Linien an Kupfer"), std::string::npos)
        << mixed.err;
    EXPECT_FALSE(std::filesystem::exists(merged));
    ASSERT_EQ(run({"zusammenfuegen", merged, threeLines, threeLines}).status, exitDone);
    EXPECT_EQ(std::filesystem::file_size(merged), 6u * 26);
    EXPECT_EQ(run({"zusammenfuegen", merged, threeLines}).status, exitBadInput);

    // reihe of files: one series only, sorted by p.
    const CliRun series = run({"reihe", threeLines, threeLines});
    EXPECT_EQ(series.status, exitBadInput);
    EXPECT_NE(series.err.find("gehören nicht zu einer Reihe"), std::string::npos) << series.err;
    EXPECT_EQ(run({"reihe", threeLines, "--vx", "50"}).status, exitBadInput);
    folder.writeFile("erste.001", threeLinesBytes().substr(0, 26));
    const CliRun same = run({"reihe", folder.path("erste.001").string(), folder.path("erste.001").string(), "--csv"});
    ASSERT_EQ(same.status, exitDone) << same.err;
    EXPECT_EQ(split(same.out, '\n').size(), 1u + 2 + 1);
}

TEST(Reihe, RowsForEachImpactParameterAndAPlot) {
    test::Fixture folder(false);
    const std::string png = folder.path("reihe.png").string();
    const CliRun r =
        run({"reihe", "--teilchen", "alpha", "--kern", "Gold", "--vx", "50", "--p=-30:30:10", "--csv", "--bild", png});
    ASSERT_EQ(r.status, exitDone) << r.err;
    const std::vector<std::string> lines = split(r.out, '\n');
    ASSERT_EQ(lines.size(), 9u);  // heading, 7 rows, the empty rest
    EXPECT_DOUBLE_EQ(number(split(lines[1], ',')[6]), -30);
    EXPECT_DOUBLE_EQ(number(split(lines[7], ',')[6]), 30);
    // The colours a run of lines on gold gets: 0, 1, 4, 5, 6, 9, 10.
    EXPECT_EQ(split(lines[3], ',')[1], "4");
    EXPECT_EQ(split(lines[7], ',')[1], "10");
    std::vector<std::uint8_t> pixels;
    int w = 0, h = 0;
    ASSERT_TRUE(readPngAsIndices(png, pixels, w, h));
    EXPECT_EQ(w, 1200);
    EXPECT_EQ(h, 700);
}

TEST(Streuung, WeightsAddUpToTheBeam) {
    test::Fixture folder(false);
    const std::string png = folder.path("streuung.png").string();
    const CliRun r = run({"streuung", "--teilchen", "alpha", "--kern", "Gold", "--vx", "50", "--csv", "--bild", png});
    ASSERT_EQ(r.status, exitDone) << r.err;
    EXPECT_TRUE(std::filesystem::exists(png));
    const std::vector<std::string> lines = split(r.out, '\n');
    ASSERT_EQ(lines.size(), 1u + 18 + 1 + 1);  // heading, 18 bins, bound, the empty rest
    double simulated = 0, exact = 0, law = 0, real = 0;
    for (int i = 1; i <= 18; ++i) {
        const std::vector<std::string> f = split(lines[i], ',');
        ASSERT_EQ(f.size(), 7u);
        EXPECT_EQ(number(f[0]), (i - 1) * 10);
        simulated += number(f[2]);
        exact += number(f[3]);
        law += number(f[4]);
        EXPECT_EQ(number(f[5]), 0.0) << "no alpha line of this beam is marked ungenau";
        real += number(f[6]);
    }
    const std::vector<std::string> bound = split(lines[19], ',');
    EXPECT_EQ(bound[0], "gebunden");
    // 925 shots from -231 to 231 fm, each weighted by |p|: 0.5 * 462 * 463.
    const double beam = 106953.0;
    EXPECT_NEAR(simulated + number(bound[2]), beam, 1e-6);
    EXPECT_NEAR(exact + number(bound[3]), beam, 1e-6);
    EXPECT_NEAR(law, simulated, 1e-3);
    EXPECT_NEAR(real, beam, 1e-6);
    // Real alpha particles of 9.5 MeV are turned far less than the model's:
    // most of the beam stays below 10°, where the model puts a seventh.
    EXPECT_GT(number(split(lines[1], ',')[6]), 0.6 * beam);
    EXPECT_LT(number(split(lines[1], ',')[2]), 0.2 * beam);
    // Rutherford's law falls off steeply beyond its smallest angle.
    EXPECT_GT(number(split(lines[3], ',')[4]), 10 * number(split(lines[10], ',')[4]));
}

TEST(Streuung, BoundElectronsAreCountedApart) {
    const CliRun r = run({"streuung", "--teilchen", "elektron", "--kern", "Kupfer", "--vx", "18"});
    ASSERT_EQ(r.status, exitDone) << r.err;
    // Every exact orbit of this beam stays inside the area, while the
    // integrator's energy error lets every simulated line escape.
    std::map<std::string, std::vector<std::string>> rows;
    for (const std::string& line : split(r.out, '\n')) {
        std::istringstream words(line);
        std::vector<std::string> cells{std::istream_iterator<std::string>(words), {}};
        if (!cells.empty()) rows[cells[0]] = cells;
    }
    EXPECT_EQ(rows["gebunden"], (std::vector<std::string>{"gebunden", "0,0", "106953,0"}));
    // A quarter of the beam's weight comes from lines whose energy is more
    // than 1 % off: the close passes.
    ASSERT_EQ(rows["Summe"].size(), 6u);
    EXPECT_EQ(rows["Summe"][1], "106953,0");
    EXPECT_EQ(rows["Summe"][2], "24993,0");
    EXPECT_EQ(rows["Summe"][3], "106953,0");
    EXPECT_NE(r.out.find("ungenau: Energiefehler der Simulation über 1 %"), std::string::npos);
}

// The drawing after a load, against the program itself: kernflug-headless
// loading the same file through its "Datei" dialogs.
TEST(Bild, SamePixelsAsTheProgramAfterLoadingTheFile) {
    const struct {
        const char* option;
        const char* viewClicks;
    } views[] = {
        {"oben", ""},
        {"schraeg", "klick Ansicht\nklick schräg\nklick Okay\n"},
    };
    for (const auto& view : views) {
        test::Fixture folder;
        std::filesystem::copy_file(threeLines, folder.path("Kernflug.001"));
        const std::string script = std::string(view.viewClicks) +
                                   "klick Datei\nklick Laden\nklick \"Datei 1\"\n"
                                   "dump screen.raw\n";
        const test::RunResult program = folder.runScript(script);
        ASSERT_TRUE(folder.exists("screen.raw")) << program.err;
        const std::vector<std::uint8_t> expected = folder.readDump("screen.raw");

        const std::string png = folder.path("bild.png").string();
        const CliRun r = run({"bild", threeLines, png, "--ansicht", view.option});
        ASSERT_EQ(r.status, exitDone) << r.err;
        std::vector<std::uint8_t> pixels;
        int w = 0, h = 0;
        ASSERT_TRUE(readPngAsIndices(png, pixels, w, h));
        ASSERT_EQ(w, 640);
        ASSERT_EQ(h, 480);
        std::size_t differing = 0;
        for (std::size_t i = 0; i < pixels.size(); ++i) differing += pixels[i] != expected[i];
        EXPECT_EQ(differing, 0u) << view.option;
    }
}

TEST(Reihe, ImpreciseLinesAreMarked) {
    // Slow electrons on gold pass the nucleus closely: the fixed time step
    // then changes their energy by more than a per cent.
    test::Fixture folder(false);
    const std::string png = folder.path("reihe.png").string();
    const CliRun r =
        run({"reihe", "--teilchen", "elektron", "--kern", "Gold", "--vx", "20", "--p", "10:100:10", "--bild", png});
    ASSERT_EQ(r.status, exitDone) << r.err;
    int marked = 0, rows = 0;
    for (const std::string& line : split(r.out, '\n')) {
        if (line.empty() || !std::isdigit(static_cast<unsigned char>(line[1]))) continue;
        ++rows;
        if (line.ends_with("ungenau")) ++marked;
    }
    EXPECT_EQ(rows, 10);
    EXPECT_GT(marked, 0) << r.out;
    EXPECT_NE(r.out.find("ungenau: Energiefehler der Simulation über 1 %"), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(png));
    // The CSV says the same in its last column, for each row marked above.
    const CliRun csv =
        run({"reihe", "--teilchen", "elektron", "--kern", "Gold", "--vx", "20", "--p", "10:100:10", "--csv"});
    int csvMarked = 0;
    for (const std::string& line : split(csv.out, '\n')) {
        const std::vector<std::string> f = split(line, ',');
        if (f.size() == 19 && f[18].starts_with("ungenau (Energiefehler über 1 %)")) {
            ++csvMarked;
            EXPECT_GT(std::fabs(number(f[14])), 0.01) << line;
        }
    }
    EXPECT_EQ(csvMarked, marked);
}

TEST(GeigerMarsdenCommand, TableFitAndPlot) {
    test::Fixture folder(false);
    const std::string png = folder.path("gm.png").string();
    const CliRun r = run({"geiger-marsden", "--bild", png});
    ASSERT_EQ(r.status, exitDone) << r.err;
    const std::vector<std::string> lines = split(r.out, '\n');
    EXPECT_TRUE(lines[0].starts_with("Geiger und Marsden, Phil. Mag. (6) 25, 604 (1913), Tabelle II")) << lines[0];
    EXPECT_NE(lines[0].find("Gold"), std::string::npos);
    // 150 degrees: 33.1, 33.1 sin^4(75°) = 28.81, with the German comma.
    EXPECT_TRUE(lines[2].starts_with("  150       33,10        28,81")) << lines[2];
    // The geometric mean of N sin^4 over the nine angles from 30 to 150.
    EXPECT_NE(r.out.find("A = 30,64"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("nicht angepasst"), std::string::npos) << r.out;
    std::vector<std::uint8_t> pixels;
    int w = 0, h = 0;
    ASSERT_TRUE(readPngAsIndices(png, pixels, w, h));
    EXPECT_EQ(w, 1000);
    EXPECT_EQ(h, 700);

    const CliRun csv = run({"geiger-marsden", "--kern", "Silber", "--csv"});
    ASSERT_EQ(csv.status, exitDone) << csv.err;
    const std::vector<std::string> rows = split(csv.out, '\n');
    ASSERT_EQ(rows.size(), 1u + 11 + 1);
    double logLaw = 0, logMeasured = 0;
    for (int i = 1; i <= 11; ++i) {
        const std::vector<std::string> f = split(rows[i], ',');
        ASSERT_EQ(f.size(), 10u) << rows[i];
        const double angle = number(f[0]), counts = number(f[1]);
        EXPECT_NEAR(number(f[2]), counts * std::pow(std::sin(angle * M_PI / 360), 4), 1e-3 * counts);
        if (angle >= 30) {
            logLaw += std::log(number(f[3]));
            logMeasured += std::log(counts);
        }
        // The program's beam has many lines in every class, centred on the angle.
        EXPECT_GE(number(f[7]), 30) << rows[i];
        EXPECT_GT(number(f[6]), 0) << rows[i];
        EXPECT_DOUBLE_EQ(number(f[4]), angle - 2.5);
        EXPECT_DOUBLE_EQ(number(f[5]), angle + 2.5);
        EXPECT_EQ(f[8], angle >= 30 ? "" : "nicht angepasst") << rows[i];
        // Poisson: the value over the square root of the lines in the class.
        EXPECT_NEAR(number(f[9]), number(f[6]) / std::sqrt(number(f[7])), 1e-4 * number(f[6])) << rows[i];
    }
    EXPECT_EQ(split(rows[1], ',')[1], "22.2");
    // A least-squares factor on the logarithms leaves no mean residual.
    EXPECT_NEAR(logLaw, logMeasured, 1e-3);
}

// A slot file of alpha lines at gold, as (vx, p) pairs.
void writeAlphaLines(const std::filesystem::path& path, const std::vector<std::pair<double, double>>& lines) {
    std::ifstream in(threeLines, std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    const LineRecord alpha = parseSlotFile(bytes).records.at(0);
    std::ofstream out(path, std::ios::binary);
    for (const auto& [vx, p] : lines) {
        LineRecord record = alpha;
        record.vx = vx;
        record.p = p;
        const LineRecordBytes encoded = encodeLineRecord(record);
        out.write(reinterpret_cast<const char*>(encoded.data()), encoded.size());
    }
}

TEST(GeigerMarsdenCommand, PlotsEveryGroup) {
    // The lines of vx 80 are a group of their own beside those of vx 50:
    // the plot changes with them, not only the text.
    test::Fixture folder(false);
    const std::vector<std::pair<double, double>> slow = {{50, 5}, {50, 10}, {50, 20}, {50, 40}, {50, 80}};
    std::vector<std::pair<double, double>> both = slow;
    for (double p : {3.0, 6.0, 12.0}) both.push_back({80, p});
    writeAlphaLines(folder.path("Kernflug.001"), slow);
    writeAlphaLines(folder.path("Kernflug.002"), both);
    std::vector<std::uint8_t> pictures[2];
    for (int i = 0; i < 2; ++i) {
        const std::string png = folder.path("gm" + std::to_string(i) + ".png").string();
        const CliRun r =
            run({"geiger-marsden", folder.path("Kernflug.00" + std::to_string(i + 1)).string(), "--bild", png});
        ASSERT_EQ(r.status, exitDone) << r.err;
        int w = 0, h = 0;
        ASSERT_TRUE(readPngAsIndices(png, pictures[i], w, h));
    }
    EXPECT_NE(pictures[0], pictures[1]);
}

TEST(GeigerMarsdenCommand, TheClassesOwnFiles) {
    // The file's two alpha lines at gold have different vx: two beams of
    // one line each, never pooled; the electron is said and left out.
    const CliRun r = run({"geiger-marsden", threeLines});
    ASSERT_EQ(r.status, exitDone) << r.err;
    EXPECT_NE(r.out.find("α-Teilchen an Gold, vx 50 %: 1 Linie\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("α-Teilchen an Gold, vx 80 %: 1 Linie\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\nProgramm: 1 Linie, für einen schmalen Ring"), std::string::npos) << r.out;
    EXPECT_NE(r.err.find(", Linie 3, ein Elektron (Geiger und Marsden zählten α-Teilchen)."), std::string::npos)
        << r.err;
    const CliRun csv = run({"geiger-marsden", threeLines, "--csv"});
    ASSERT_EQ(csv.status, exitDone) << csv.err;
    const std::vector<std::string> rows = split(csv.out, '\n');
    ASSERT_EQ(rows.size(), 1u + 2 * 11 + 1);
    EXPECT_TRUE(rows[0].ends_with(",Programm Unsicherheit,Gruppe")) << rows[0];
    for (std::size_t i = 1; i + 1 < rows.size(); ++i) {
        const auto f = split(rows[i], ',');
        EXPECT_TRUE(rows[i].ends_with(",\"α-Teilchen an Gold, vx 50 %: 1 Linie\"") ||
                    rows[i].ends_with(",\"α-Teilchen an Gold, vx 80 %: 1 Linie\""))
            << rows[i];
        // An empty class is empty, not zero, and so is its uncertainty.
        if (f[7] == "0") {
            EXPECT_EQ(f[6] + f[9], "") << rows[i];
        }
    }
    // Silver: no line at all, their counts and the law all the same.
    const CliRun silver = run({"geiger-marsden", threeLines, "--kern", "Silber"});
    ASSERT_EQ(silver.status, exitDone) << silver.err;
    EXPECT_NE(silver.out.find("A = 19,82"), std::string::npos) << silver.out;
    EXPECT_NE(silver.err.find("an Gold (verglichen wird mit der Folie aus Silber)."), std::string::npos) << silver.err;
    const CliRun missing = run({"geiger-marsden", "/nonexistent/Kernflug.001"});
    EXPECT_EQ(missing.status, exitBadInput);
    EXPECT_EQ(missing.out, "");
}

// The text of a PDF through pdftotext, and its page size through pdfinfo.
std::string pdfCommand(const std::string& command) {
    std::string text;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[4096];
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) text.append(buffer, n);
        ::pclose(pipe);
    }
    return text;
}

TEST(Blatt, WorksheetAndSolutionOnA4) {
    test::Fixture folder(false);
    folder.writeFile("vorlage.txt",
                     "titel Stunde 1: Ablenkung\naufgabe Lies den Streuwinkel ab.\nloesung Siehe Tabelle.\n"
                     "spalten nr p winkel rmin\n");
    const std::string vorlage = folder.path("vorlage.txt").string();
    const std::string sheet = folder.path("blatt.pdf").string(), solution = folder.path("loesung.pdf").string();
    ASSERT_EQ(run({"blatt", vorlage, threeLines, sheet}).status, exitDone);
    ASSERT_EQ(run({"blatt", vorlage, threeLines, solution, "--loesung"}).status, exitDone);
    EXPECT_NE(pdfCommand("pdfinfo " + sheet).find("595 x 842 pts (A4)"), std::string::npos);
    const std::string blank = pdfCommand("pdftotext -layout " + sheet + " -");
    const std::string filled = pdfCommand("pdftotext -layout " + solution + " -");
    for (const char* both : {"Arbeitsblatt", "Stunde 1: Ablenkung", "Name:", "Datum:", "Lies den Streuwinkel ab.",
                             "Streuwinkel θ in °", "−100"})
        EXPECT_NE((std::string(both) == "Arbeitsblatt" ? blank : blank + filled).find(both), std::string::npos) << both;
    EXPECT_NE(filled.find("Lösungsblatt"), std::string::npos);
    // The given p is on both; the angle 106,8 and the answer only on the solution.
    EXPECT_EQ(blank.find("106,8"), std::string::npos) << blank;
    EXPECT_NE(filled.find("106,8"), std::string::npos) << filled;
    EXPECT_NE(filled.find("Lösung: Siehe Tabelle."), std::string::npos);
    EXPECT_EQ(blank.find("Lösung:"), std::string::npos);

    folder.writeFile("kaputt.txt", "titel T\nspalten farbe\n");
    const CliRun bad = run({"blatt", folder.path("kaputt.txt").string(), threeLines, sheet + "2.pdf"});
    EXPECT_EQ(bad.status, exitBadInput);
    EXPECT_NE(bad.err.find("Zeile 2: unbekannte Spalte"), std::string::npos) << bad.err;
    EXPECT_FALSE(std::filesystem::exists(sheet + "2.pdf"));
    EXPECT_EQ(run({"blatt", vorlage, threeLines, folder.path("blatt.png").string()}).status, exitBadInput);
}

// The words of one page of a PDF with their boxes, through pdftotext -bbox.
struct PdfWord {
    double x0, y0, x1, y1;
    std::string text;
};
std::vector<PdfWord> pdfWords(const std::string& pdf, int page) {
    const std::string html =
        pdfCommand("pdftotext -bbox -f " + std::to_string(page) + " -l " + std::to_string(page) + " " + pdf + " -");
    static const std::regex word(
        R"re(<word xMin="([0-9.]+)" yMin="([0-9.]+)" xMax="([0-9.]+)" yMax="([0-9.]+)">([^<]*)</word>)re");
    std::vector<PdfWord> words;
    for (auto it = std::sregex_iterator(html.begin(), html.end(), word); it != std::sregex_iterator(); ++it)
        words.push_back({std::stod((*it)[1]), std::stod((*it)[2]), std::stod((*it)[3]), std::stod((*it)[4]), (*it)[5]});
    return words;
}

// A file of 48 lines, three lines sixteen times over: their ends coincide,
// so the numbers at the ends must go one under the other, and the table
// needs more than one page.
TEST(Blatt, CrowdedSheetPrintsNoTextOverAnotherAndGoesOnOverPages) {
    test::Fixture folder(false);
    folder.writeFile("vorlage.txt", "titel T\naufgabe Lies ab.\nspalten nr p winkel\n");
    std::ifstream in(threeLines, std::ios::binary);
    const std::string three{std::istreambuf_iterator<char>(in), {}};
    std::string many;
    for (int i = 0; i < 16; ++i) many += three;
    folder.writeFile("viele.001", many);
    // In every language: the French axis legend is the longest.
    for (const Language language : {Language::german, Language{"en"}, Language{"fr"}}) {
        const std::string pdf = folder.path(std::string("voll-") + language.code + ".pdf").string();
        const CliRun full = run({"blatt", folder.path("vorlage.txt").string(), folder.path("viele.001").string(), pdf},
                                hostFileSystem(), language);
        ASSERT_EQ(full.status, exitDone) << full.err;
        EXPECT_EQ(full.err, "");

        // pdftotext's boxes take the font's whole height, so neighbouring lines
        // of text touch; a text printed over another covers much of its height.
        const std::vector<PdfWord> first = pdfWords(pdf, 1);
        ASSERT_GT(first.size(), 48u);
        for (std::size_t i = 0; i < first.size(); ++i)
            for (std::size_t j = i + 1; j < first.size(); ++j) {
                const PdfWord &a = first[i], &b = first[j];
                const double across = std::min(a.x1, b.x1) - std::max(a.x0, b.x0);
                const double along = std::min(a.y1, b.y1) - std::max(a.y0, b.y0);
                EXPECT_FALSE(across > 0.5 && along > 0.35 * std::min(a.y1 - a.y0, b.y1 - b.y0))
                    << language.code << ": »" << a.text << "« over »" << b.text << "«";
            }
    }

    const std::string sheet = folder.path("voll-de.pdf").string();
    // Every line has its row, each at least 8 mm (22.7 pt) below the one before.
    const std::string pages = pdfCommand("pdfinfo " + sheet);
    ASSERT_EQ(pages.find("Pages:          1\n"), std::string::npos) << pages;
    // Each row's number (centred in the first column, 50 to 215 pt) against its height
    // on the sheet, the pages one under the other.
    std::map<int, double> rowAt;
    for (int page = 1; page <= 3; ++page)
        for (const PdfWord& w : pdfWords(sheet, page))
            if (std::abs((w.x0 + w.x1) / 2 - 132.5) < 4 && !w.text.empty() &&
                std::isdigit(static_cast<unsigned char>(w.text[0])) &&
                w.text.find_first_not_of("0123456789") == std::string::npos && w.y0 > 40)
                rowAt.emplace(std::stoi(w.text), (page - 1) * 842.0 + w.y0);
    for (int n = 1; n <= 48; ++n) {
        ASSERT_TRUE(rowAt.count(n)) << "row " << n;
        if (n > 1 && rowAt[n] - rowAt[n - 1] < 400) {
            EXPECT_GE(rowAt[n] - rowAt[n - 1], 22.6) << "row " << n;
        }
    }
}

// With the environment asking for English, the sheet's own words and the
// drawing's labels are English and the numbers have a decimal point; the
// template's own texts stand as written.
TEST(Blatt, EnglishSheetsInTheEnvironmentsLanguage) {
    test::Fixture folder(false);
    folder.writeFile("template.txt",
                     "titel Lesson 1: Deflection\naufgabe Read the angle.\nloesung See the table.\n"
                     "spalten nr p winkel rmin\n");
    const std::string solution = folder.path("answers.pdf").string();
    const test::RunResult result = test::runProgram(
        KF_AUSWERTUNG_BIN, {"blatt", folder.path("template.txt").string(), threeLines, solution, "--loesung"},
        folder.dir(), 60, {"LANGUAGE=", "LC_ALL=", "LC_MESSAGES=", "LANG=en_GB.UTF-8"});
    ASSERT_EQ(result.status, 0);
    const std::string text = pdfCommand("pdftotext -layout " + solution + " -");
    for (const char* english : {"Answer sheet", "Lesson 1: Deflection", "Name:", "Date:", "Answer: See the table.",
                                "Scattering angle θ in °", "x in fm", "106.8", "α particle"})
        EXPECT_NE(text.find(english), std::string::npos) << english << "\n" << text;
    for (const char* german : {"Lösung", "Datum", "Streuwinkel", "106,8", "Kern"})
        EXPECT_EQ(text.find(german), std::string::npos) << german;
}

// Every pixel of a picture, as 0xRRGGBB.
std::vector<std::uint32_t> readRgb(const std::string& path, int& w, int& h) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return {};
    image.format = PNG_FORMAT_RGB;
    std::vector<std::uint8_t> rgb(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) return {};
    w = static_cast<int>(image.width);
    h = static_cast<int>(image.height);
    std::vector<std::uint32_t> out(rgb.size() / 3);
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = std::uint32_t{rgb[3 * i]} << 16 | std::uint32_t{rgb[3 * i + 1]} << 8 | rgb[3 * i + 2];
    return out;
}

TEST(Bild, ScaledFieldForPaper) {
    test::Fixture folder(false);
    const std::string screen = folder.path("screen.png").string(), scaled = folder.path("scaled.png").string(),
                      field = folder.path("field.png").string(), paper = folder.path("paper.png").string();
    ASSERT_EQ(run({"bild", threeLines, screen}).status, exitDone);
    ASSERT_EQ(run({"bild", threeLines, scaled, "--skalierung", "3"}).status, exitDone);
    ASSERT_EQ(run({"bild", threeLines, field, "--nur-feld"}).status, exitDone);
    ASSERT_EQ(run({"bild", threeLines, paper, "--nur-feld", "--druck", "--skalierung=2"}).status, exitDone);
    int w = 0, h = 0;
    const std::vector<std::uint32_t> s = readRgb(screen, w, h);
    ASSERT_EQ(w, 640);
    auto at = [&](const std::vector<std::uint32_t>& p, int width, int x, int y) { return p[y * width + x]; };

    // Nearest neighbour: every screen pixel as a 3 x 3 block.
    const std::vector<std::uint32_t> big = readRgb(scaled, w, h);
    ASSERT_EQ(w, 1920);
    ASSERT_EQ(h, 1440);
    std::size_t differing = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) differing += at(big, w, x, y) != at(s, 640, x / 3, y / 3);
    EXPECT_EQ(differing, 0u);

    // The area alone: the screen's pixels from (167|6), apart from the
    // scale bar and the axis names drawn into it.
    const std::vector<std::uint32_t> f = readRgb(field, w, h);
    ASSERT_EQ(w, 467);
    ASSERT_EQ(h, 468);
    differing = 0;
    for (int y = 30; y < 430; ++y)
        for (int x = 0; x < w; ++x) differing += at(f, w, x, y) != at(s, 640, x + 167, y + 6);
    EXPECT_EQ(differing, 0u);
    for (int x = 12; x <= 112; ++x) EXPECT_EQ(at(f, w, x, 452), 0x000000u) << x;  // 100 fm = 100 pixels
    EXPECT_EQ(at(s, 640, 12 + 167, 452 + 6), 0x00AAAAu);

    // On paper: margins for ticks and legend, no cyan left, yellow darker,
    // the nucleus with a black rim.
    const std::vector<std::uint32_t> p = readRgb(paper, w, h);
    ASSERT_EQ(w, 2 * (printMarginLeft + 467 + printMarginRight));
    ASSERT_EQ(h, 2 * (468 + printMarginBottom));
    std::size_t cyan = 0, yellow = 0, white = 0;
    for (std::uint32_t c : p) {
        cyan += c == 0x00AAAA;
        yellow += c == 0xFFFF55;
        white += c == 0xFFFFFF;
    }
    EXPECT_EQ(cyan, 0u);
    EXPECT_EQ(yellow, 0u);
    EXPECT_GT(white, p.size() / 2);
    std::size_t nucleus = 0, rim = 0;
    for (int y = 234 - 20; y <= 234 + 20; ++y)
        for (int x = 400 - 20; x <= 400 + 20; ++x) {
            const std::uint32_t before = at(s, 640, x, y),
                                after = at(p, w, 2 * (x - 167 + printMarginLeft), 2 * (y - 6));
            if (before == 0xFFFF55) {
                EXPECT_EQ(after, 0xB08C00u) << x << " " << y;
                ++nucleus;
            }
            const double r = std::hypot(x - 400, y - 234);
            rim += r > 16 && r < 18 && before == 0x00AAAA && after == 0x000000;
        }
    EXPECT_GT(nucleus, 600u);  // most of a disc of radius 16
    EXPECT_GT(rim, 80u);       // most of a circle of radius 17

    // Nothing on paper is lighter than luma 150 but the paper itself.
    for (std::uint32_t c : p) {
        if (c == 0xFFFFFF) continue;
        EXPECT_LE(0.299 * (c >> 16) + 0.587 * (c >> 8 & 0xFF) + 0.114 * (c & 0xFF), 150.5) << std::hex << c;
    }
    // The blue line (the second) is dashed: of the screen's blue pixels in
    // the area some are gone on paper, most are still there.
    std::size_t blueOnScreen = 0, blueOnPaper = 0;
    for (int y = 6; y < 474; ++y)
        for (int x = 167; x < 634; ++x)
            if (at(s, 640, x, y) == 0x0000AA) {
                ++blueOnScreen;
                blueOnPaper += at(p, w, 2 * (x - 167 + printMarginLeft), 2 * (y - 6)) == 0x0000AA;
            }
    EXPECT_GT(blueOnScreen, 300u);
    EXPECT_LT(blueOnPaper, blueOnScreen * 9 / 10);
    EXPECT_GT(blueOnPaper, blueOnScreen / 2);
}

TEST(Bild, VectorFormsDrawEachLineAsPolylines) {
    test::Fixture folder(false);
    const std::string pdf = folder.path("blatt.pdf").string(), svg = folder.path("blatt.SVG").string();
    ASSERT_EQ(run({"bild", threeLines, pdf, "--ansicht", "schraeg"}).status, exitDone);
    ASSERT_EQ(run({"bild", threeLines, svg}).status, exitDone);
    const std::string pdfText = folder.readFile("blatt.pdf");
    EXPECT_TRUE(pdfText.starts_with("%PDF-1."));
    EXPECT_NE(pdfText.find("%%EOF", pdfText.size() - 8), std::string::npos);

    const std::string text = folder.readFile("blatt.SVG");
    EXPECT_TRUE(text.starts_with("<?xml")) << text.substr(0, 40);
    EXPECT_NE(text.find("width=\"467pt\" height=\"468pt\""), std::string::npos);
    EXPECT_TRUE(text.ends_with("</svg>\n"));
    // Stroked paths by colour, and their points. PLplot hands a long
    // polyline to the driver in pieces of a few hundred points.
    std::map<std::string, std::pair<int, int>> byColour;
    for (std::size_t at = text.find("<path"); at != std::string::npos; at = text.find("<path", at + 1)) {
        const std::string path = text.substr(at, text.find("/>", at) - at);
        const std::size_t stroke = path.find("stroke:rgb(");
        if (stroke == std::string::npos) continue;
        const std::string colour = path.substr(stroke + 7, path.find(')', stroke) - stroke - 6);
        auto& [count, points] = byColour[colour];
        ++count;
        points += 1 + static_cast<int>(std::count(path.begin(), path.end(), 'L'));
    }
    const std::string blue = "rgb(0%,0%,66.666667%)", red = "rgb(66.666667%,0%,0%)";
    ASSERT_GE(byColour[blue].first, 1);
    ASSERT_GE(byColour[red].first, 1);
    // The blue line takes 610 passes; the thinned polyline keeps most of them.
    EXPECT_GT(byColour[blue].second, 400);
    EXPECT_LE(byColour[blue].second, 610 + byColour[blue].first);
    EXPECT_EQ(byColour.count("rgb(0%,66.666667%,0%)"), 0u);  // green: no line of that colour
}

// The stroke colours of an SVG as 0xRRGGBB, each with its number of paths.
std::map<std::uint32_t, int> strokeColours(const std::string& svg) {
    std::map<std::uint32_t, int> colours;
    for (std::size_t at = svg.find("stroke:rgb("); at != std::string::npos; at = svg.find("stroke:rgb(", at + 1)) {
        std::istringstream in(svg.substr(at + 11, svg.find(')', at) - at - 11));
        double r = 0, g = 0, b = 0;
        char percent = 0, comma = 0;
        in >> r >> percent >> comma >> g >> percent >> comma >> b;
        auto byte = [](double v) { return static_cast<std::uint32_t>(std::lround(v * 2.55)); };
        ++colours[byte(r) << 16 | byte(g) << 8 | byte(b)];
    }
    return colours;
}

TEST(Bild, PaperVectorsStayApartInGrey) {
    // A file of eleven lines in the colours the program gives them one after
    // another, the light ones among them.
    test::Fixture folder(false);
    std::string bytes;
    const std::string first = threeLinesBytes().substr(0, 26);
    for (int colour : {0, 1, 4, 5, 6, 9, 10, 11, 12, 13, 15}) {
        std::string record = first;
        record[0] = static_cast<char>(colour);
        bytes += record;
    }
    folder.writeFile("bunt.001", bytes);
    const std::string svg = folder.path("bunt.svg").string();
    ASSERT_EQ(run({"bild", folder.path("bunt.001").string(), svg, "--druck"}).status, exitDone);
    const std::string text = folder.readFile("bunt.svg");
    // Wider and higher than the area: ticks in fm below and left, the
    // legend on the right.
    EXPECT_NE(text.find("width=\"781pt\" height=\"516pt\""), std::string::npos) << text.substr(0, 300);
    EXPECT_EQ(text.find("fill:rgb(0%,66.666667%,66.666667%)"), std::string::npos);  // no cyan on paper
    const std::map<std::uint32_t, int> colours = strokeColours(text);
    EXPECT_GE(colours.size(), 9u);
    for (const auto& [rgb, paths] : colours) {
        if (rgb == 0xFFFFFF) continue;  // the paper's own edges (legend box, background)
        const double luma = 0.299 * (rgb >> 16) + 0.587 * (rgb >> 8 & 0xFF) + 0.114 * (rgb & 0xFF);
        EXPECT_LE(luma, 150.5) << std::hex << rgb;
    }
    // Dashed lines come as many short strokes; the first line stays solid.
    EXPECT_GT(colours.at(0x0000AA), 20);
    EXPECT_GT(colours.at(printRgb(15)), 20);
}

TEST(Bild, VectorPointsAreTheProgramsPixels) {
    // Each coloured line's polyline points, rounded, are pixels the program
    // draws in that colour, in both views: the drawing goes through the
    // integrator's own points.
    test::Fixture folder(false);
    const std::string svg = folder.path("blatt.svg").string(), png = folder.path("blatt.png").string();
    for (const char* view : {"oben", "schraeg"}) {
        ASSERT_EQ(run({"bild", threeLines, svg, "--ansicht", view}).status, exitDone);
        ASSERT_EQ(run({"bild", threeLines, png, "--ansicht", view}).status, exitDone);
        int w = 0, h = 0;
        const std::vector<std::uint32_t> screen = readRgb(png, w, h);
        ASSERT_EQ(w, 640);
        const std::string text = folder.readFile("blatt.svg");
        const struct {
            const char* stroke;
            std::uint32_t pixel;
            int passes;
        } lines[] = {{"stroke:rgb(0%,0%,66.666667%)", 0x0000AA, 610}, {"stroke:rgb(66.666667%,0%,0%)", 0xAA0000, 4145}};
        for (const auto& line : lines) {
            int points = 0, matching = 0;
            for (std::size_t at = text.find(line.stroke); at != std::string::npos;
                 at = text.find(line.stroke, at + 1)) {
                const std::size_t d = text.find(" d=\"", at) + 4;
                std::istringstream path(text.substr(d, text.find('"', d) - d));
                std::string op;
                double x = 0, y = 0;
                while (path >> op >> x >> y) {
                    // Page units are the area's pixels, counted upwards from
                    // its bottom edge (row 474), drawn flipped.
                    const long column = std::lround(x + 167), row = std::lround(474 - y);
                    ++points;
                    matching +=
                        row >= 0 && row < 480 && screen[static_cast<std::size_t>(row * 640 + column)] == line.pixel;
                }
            }
            // Most passes are on the screen; the thinned polyline keeps
            // many of them.
            EXPECT_GT(points, line.passes / 10) << view << " " << line.stroke;
            EXPECT_GE(matching, points * 95 / 100)
                << view << " " << line.stroke << ": " << matching << " of " << points;
        }

        // The PDF, rendered at 72 dpi (1 pt a pixel), shows the blue line
        // where the screen has it: near every blue pixel of the area, a
        // pixel of the PDF is clearly blue.
        const std::string pdf = folder.path("blatt.pdf").string(), rendered = folder.path("pdf").string();
        ASSERT_EQ(run({"bild", threeLines, pdf, "--ansicht", view}).status, exitDone);
        ASSERT_EQ(std::system(("pdftoppm -png -r 72 -singlefile " + pdf + " " + rendered).c_str()), 0);
        int pw = 0, ph = 0;
        const std::vector<std::uint32_t> page = readRgb(rendered + ".png", pw, ph);
        ASSERT_EQ(pw, 467);
        auto bluish = [&](int x, int y) {
            if (x < 0 || y < 0 || x >= pw || y >= ph) return false;
            const std::uint32_t c = page[static_cast<std::size_t>(y * pw + x)];
            const int r = c >> 16 & 0xFF, g = c >> 8 & 0xFF, b = c & 0xFF;
            return b > r + 60 && b > g + 20;
        };
        int bluePixels = 0, nearBlue = 0;
        for (int y = 6; y < 474; ++y)
            for (int x = 167; x < 634; ++x) {
                if (screen[static_cast<std::size_t>(y * 640 + x)] != 0x0000AA) continue;
                ++bluePixels;
                bool found = false;
                for (int dy = -1; dy <= 1 && !found; ++dy)
                    for (int dx = -1; dx <= 1 && !found; ++dx) found = bluish(x - 167 + dx, y - 6 + dy);
                nearBlue += found;
            }
        EXPECT_GT(bluePixels, 200) << view;
        EXPECT_GE(nearBlue, bluePixels * 9 / 10) << view << ": " << nearBlue << " of " << bluePixels;
    }
}

TEST(BadInput, GermanMessageStatusTwoAndNothingWritten) {
    test::Fixture folder(false);
    const std::string png = folder.path("out.png").string();
    const std::string svg = folder.path("out.svg").string();
    folder.writeFile("kaputt.001", std::string(27, 'x'));
    std::filesystem::create_directory(folder.path("ordner"));
    const std::string damaged = folder.path("kaputt.001").string();
    const std::string missing = folder.path("fehlt.001").string();
    const std::string directory = folder.path("ordner").string();
    const std::vector<std::string> beam = {"--teilchen", "alpha", "--kern", "Gold", "--vx", "50"};
    auto series = [&](std::vector<std::string> extra) {
        std::vector<std::string> args = {"reihe"};
        args.insert(args.end(), beam.begin(), beam.end());
        args.insert(args.end(), extra.begin(), extra.end());
        return args;
    };

    const struct {
        std::vector<std::string> args;
        const char* says;
    } cases[] = {
        {{}, "Es fehlt ein Befehl"},
        {{"tafel"}, "Unbekannter Befehl »tafel«"},
        {{"--csv"}, "Unbekannte Option »--csv«"},
        {{"tabelle"}, "Es fehlt die Datei"},
        {{"tabelle", missing}, "sie existiert nicht"},
        {{"tabelle", damaged}, "beschädigt"},
        {{"tabelle", directory}, "Ordner"},
        {{"tabelle", threeLines, "--bunt"}, "Unbekannte Option »--bunt«"},
        {{"tabelle", threeLines, "--csv=ja"}, "nimmt keinen Wert"},
        {{"tabelle", threeLines, "noch.001"}, "»noch.001« kann nicht geöffnet werden"},
        {{"reihe", "--kern", "Gold", "--vx", "50", "--p", "0:10:1"}, "--teilchen fehlt"},
        {{"reihe", "--teilchen", "proton", "--kern", "Gold", "--vx", "50", "--p", "0:10:1"}, "kein Teilchen"},
        {{"reihe", "--teilchen", "alpha", "--kern", "Messing", "--vx", "50", "--p", "0:10:1"}, "kein Kern"},
        {series({"--p", "0:10:1", "--vx", "60"}), "doppelt"},
        {{"reihe", "--teilchen", "alpha", "--kern", "Gold", "--vx", "0", "--p", "0:10:1"}, "1 bis 100"},
        {{"reihe", "--teilchen", "alpha", "--kern", "Gold", "--vx", "100.5", "--p", "0:10:1"}, "1 bis 100"},
        {{"reihe", "--teilchen", "alpha", "--kern", "Gold", "--vx", "schnell", "--p", "0:10:1"}, "1 bis 100"},
        {series({"--p", "-232:0:1", "--bild", png}), "VON:BIS:SCHRITT"},
        {series({"--p", "10:0:1", "--bild", png}), "VON:BIS:SCHRITT"},
        {series({"--p", "0:10:0", "--bild", png}), "VON:BIS:SCHRITT"},
        {series({"--p", "0:10", "--bild", png}), "VON:BIS:SCHRITT"},
        {series({"--p", "-231:231:0.001"}), "mehr als 10000 Linien"},
        {series({"--p"}), "braucht einen Wert"},
        {{"streuung", "--teilchen", "alpha", "--kern", "Gold", "--bild", png}, "--vx fehlt"},
        {{"streuung", "--teilchen", "alpha", "--kern", "Gold", "--vx", "50", "--p", "0:1:1"}, "Unbekannte Option"},
        {{"bild", threeLines}, "Es fehlen Angaben"},
        {{"bild", damaged, png}, "beschädigt"},
        {{"bild", missing, png}, "sie existiert nicht"},
        {{"bild", threeLines, png, "--ansicht", "seitlich"}, "keine Ansicht"},
        {{"bild", threeLines, png, "--skalierung", "0"}, "keine ganze Zahl von 1 bis 8"},
        {{"bild", threeLines, png, "--skalierung", "9"}, "keine ganze Zahl von 1 bis 8"},
        {{"bild", threeLines, png, "--skalierung", "1,5"}, "keine ganze Zahl von 1 bis 8"},
        {{"bild", threeLines, png, "--skalierung"}, "braucht einen Wert"},
        {{"bild", threeLines, png, "--nur-feld=ja"}, "nimmt keinen Wert"},
        {{"bild", threeLines, png, "--druck", "--farbig"}, "Unbekannte Option"},
        {{"bild", threeLines, svg, "--skalierung", "2"}, "nur für PNG"},
        {{"bild", damaged, svg}, "beschädigt"},
        {{"bild", damaged, png, "--nur-feld"}, "beschädigt"},
        {{"geiger-marsden", "--kern", "Kupfer", "--bild", png}, "keine Folie von Geiger und Marsden"},
        {{"geiger-marsden", "--vx", "50"}, "Unbekannte Option"},
        {{"geiger-marsden", "--bild", ""}, "der Dateiname fehlt"},
    };
    for (const auto& c : cases) {
        std::string shown;
        for (const std::string& a : c.args) shown += a + " ";
        const CliRun r = run(c.args);
        EXPECT_EQ(r.status, exitBadInput) << shown;
        EXPECT_EQ(r.out, "") << shown;
        EXPECT_TRUE(r.err.starts_with("kernflug-auswertung: ")) << shown << r.err;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << shown << r.err;
        EXPECT_FALSE(std::filesystem::exists(png)) << shown;
        EXPECT_FALSE(std::filesystem::exists(svg)) << shown;
    }
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.dir()), {}), 2);
}

TEST(BadInput, FilesThatCannotBeRead) {
    FaultyFileSystem noAccess(hostFileSystem());
    noAccess.failOn(FileOp::openReadOnly, 1, EACCES);
    const CliRun denied = run({"tabelle", threeLines}, noAccess);
    EXPECT_EQ(denied.status, exitBadInput);
    EXPECT_NE(denied.err.find("kein Leserecht"), std::string::npos) << denied.err;

    FaultyFileSystem failingRead(hostFileSystem());
    failingRead.failOn(FileOp::read, 2, EIO);
    const CliRun broken = run({"tabelle", threeLines}, failingRead);
    EXPECT_EQ(broken.status, exitBadInput);
    EXPECT_EQ(broken.out, "");
    EXPECT_NE(broken.err.find("nicht ganz gelesen"), std::string::npos) << broken.err;
}

TEST(Output, UnwritablePictureIsStatusOne) {
    const CliRun picture = run({"bild", threeLines, "/nonexistent-folder/bild.png"});
    EXPECT_EQ(picture.status, exitOutputFailed);
    EXPECT_NE(picture.err.find("nicht geschrieben"), std::string::npos) << picture.err;
    const CliRun plot = run({"reihe", "--teilchen", "alpha", "--kern", "Gold", "--vx", "50", "--p", "0:10:5", "--bild",
                             "/nonexistent-folder/reihe.png"});
    EXPECT_EQ(plot.status, exitOutputFailed);
    EXPECT_EQ(plot.out, "");  // the table is not printed without its plot
    for (const char* name : {"/nonexistent-folder/blatt.svg", "/nonexistent-folder/blatt.pdf"}) {
        const CliRun vector = run({"bild", threeLines, name});
        EXPECT_EQ(vector.status, exitOutputFailed) << name;
        EXPECT_NE(vector.err.find("kann nicht angelegt werden"), std::string::npos) << vector.err;
    }
    const CliRun paper = run({"bild", threeLines, "/nonexistent-folder/blatt.png", "--druck"});
    EXPECT_EQ(paper.status, exitOutputFailed);
    const CliRun counts = run({"geiger-marsden", "--bild", "/nonexistent-folder/gm.png"});
    EXPECT_EQ(counts.status, exitOutputFailed);
    EXPECT_EQ(counts.out, "");
}

TEST(Program, HelpAndExitStatusOfTheBinary) {
    test::Fixture folder(false);
    // German, whatever the language of the machine running the tests.
    const std::vector<std::string> german = {"LANGUAGE=", "LC_ALL=", "LC_MESSAGES=C.UTF-8"};
    const test::RunResult help = test::runProgram(KF_AUSWERTUNG_BIN, {"--help"}, folder.dir(), 60, german);
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("Aufruf:"), std::string::npos);
    for (const char* said : {"geiger-marsden [DATEI...] [--kern Gold|Silber]", "zusammenfuegen AUSGABE", "--nur-feld ",
                             "--druck ", "--skalierung N ", ".pdf", ".svg", "»ungenau«", "real"})
        EXPECT_NE(help.out.find(said), std::string::npos) << said;
    const test::RunResult bad = test::runProgram(KF_AUSWERTUNG_BIN, {"tabelle", "fehlt.001"}, folder.dir(), 60, german);
    EXPECT_EQ(bad.status, 2);
    EXPECT_EQ(bad.out, "");
    EXPECT_NE(bad.err.find("»fehlt.001«"), std::string::npos) << bad.err;
}

}  // namespace
}  // namespace kf
