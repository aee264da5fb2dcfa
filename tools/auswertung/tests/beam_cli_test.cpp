#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/file_system.h"
#include "tools/auswertung/cli.h"

namespace kf {
namespace {

struct BeamRun {
    int status;
    std::string out;
    std::string err;
};

BeamRun strahl(std::vector<std::string> args) {
    args.insert(args.begin(), "strahl");
    std::ostringstream out, err;
    const int status = runAuswertung(args, out, err, hostFileSystem());
    return {status, out.str(), err.str()};
}

TEST(Strahl, CsvRowsAddUpAndRepeat) {
    const BeamRun r = strahl({"--anzahl", "2000", "--saat", "42", "--kern", "Silber", "--csv"});
    ASSERT_EQ(r.status, exitDone) << r.err;
    std::istringstream in(r.out);
    std::string line;
    std::getline(in, line);
    // The model's counts and Thomson's atom at the energy the model's force
    // stands for, the real particle at the panel's.
    EXPECT_EQ(line,
              "Klasse von in Grad,Klasse bis in Grad,Kern (Modell wie 3.18 MeV),Fehler Kern (Wurzel n),davon "
              "ungenau,genaue Bahnen (Modell wie 3.18 MeV),Rutherford echtes Teilchen (9.5 MeV),Thomson (3.18 MeV)");
    int rows = 0;
    double nucleus = 0, thomson = 0, exact = 0, real = 0;
    while (std::getline(in, line)) {
        double lo, hi, n, error, imprecise, e, realCount, t;
        char comma;
        std::istringstream fields(line);
        fields >> lo >> comma >> hi >> comma >> n >> comma >> error >> comma >> imprecise >> comma >> e >> comma >>
            realCount >> comma >> t;
        EXPECT_EQ(lo, rows * 2.5);
        EXPECT_EQ(hi, rows * 2.5 + 2.5);
        EXPECT_NEAR(error, std::sqrt(n), 0.005);
        nucleus += n;
        thomson += t;
        exact += e;
        real += realCount;
        ++rows;
    }
    EXPECT_EQ(rows, 72);
    EXPECT_EQ(nucleus, 2000);  // no alpha particle hits the nucleus or stays
    EXPECT_EQ(thomson, 2000);
    EXPECT_NEAR(exact, 2000, 0.5);
    EXPECT_NEAR(real, 2000, 0.5);
    EXPECT_EQ(strahl({"--anzahl", "2000", "--saat", "42", "--kern", "Silber", "--csv"}).out, r.out);
    EXPECT_NE(strahl({"--anzahl", "2000", "--saat", "43", "--kern", "Silber", "--csv"}).out, r.out);
}

TEST(Strahl, TableAndPicture) {
    const std::filesystem::path svg = std::filesystem::temp_directory_path() / "kf-strahl-test.svg";
    std::filesystem::remove(svg);
    const BeamRun r = strahl({"--anzahl", "500", "--bild", svg.string()});
    ASSERT_EQ(r.status, exitDone) << r.err;
    EXPECT_NE(r.out.find("Strahl: α-Teilchen an Gold, vx = 50 % (E = 9,5 MeV), 500 Teilchen, Radius 231 fm, Saat 1913"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("Die Kraft des Modells entspricht: E = 3,4 MeV (90° bei p = 33,5 fm)\n"), std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("größte Ablenkung in Thomsons Atom bei 9,5 MeV: 0,0048°\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Die Zählung stimmt im Rahmen ihrer Fehler"), std::string::npos) << r.out;
    std::ifstream in(svg);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_TRUE(text.starts_with("<svg xmlns=\"http://www.w3.org/2000/svg\"")) << text.substr(0, 80);
    EXPECT_EQ(text.find("style"), std::string::npos);
    // Its text alternative: the title, and a description with the table's share.
    const std::string label = "über 90° gestreut, Atomkern des Modells (wie 3,4 MeV): ";
    const std::size_t at = r.out.find(label) + label.size();
    const std::string share = r.out.substr(at, r.out.find(" ±", at) - at);
    EXPECT_NE(text.find("<title>Strahl: α-Teilchen an Gold, vx = 50 %"), std::string::npos);
    EXPECT_NE(text.find("<desc>Links der Anteil der Teilchen je Raumwinkel"), std::string::npos);
    EXPECT_NE(text.find("Über 90° gestreut: " + share + " von 500 Teilchen, in Thomsons Atom 0 %.</desc>"),
              std::string::npos)
        << share;
    std::filesystem::remove(svg);
}

// Thomson's sphere says nothing about an electron, which the atom's own
// electrons can turn by any angle: no Thomson counts for it.
TEST(Strahl, ThomsonOnlyForTheAlphaParticle) {
    const BeamRun table = strahl({"--teilchen", "elektron", "--anzahl", "200"});
    ASSERT_EQ(table.status, exitDone) << table.err;
    EXPECT_NE(table.out.find("Thomsons Atom: nur für α-Teilchen"), std::string::npos) << table.out;
    const BeamRun csv = strahl({"--teilchen", "elektron", "--anzahl", "200", "--csv"});
    std::istringstream rows(csv.out);
    std::string row;
    int emptyThomson = 0;
    while (std::getline(rows, row)) emptyThomson += row.ends_with(",,");
    EXPECT_EQ(emptyThomson, 72) << csv.out;
}

TEST(Strahl, RefusedInput) {
    const char* const cases[][2] = {
        {"--anzahl", "99"},  {"--anzahl", "1000001"},   {"--anzahl", "1e3.5"}, {"--radius", "231,5"},
        {"--radius", "0"},   {"--saat", "-1"},          {"--saat", "2,5"},     {"--vx", "0"},
        {"--bild", "a.png"}, {"--teilchen", "neutron"},
    };
    for (const auto& c : cases) {
        const BeamRun r = strahl({c[0], c[1]});
        EXPECT_EQ(r.status, exitBadInput) << c[0] << ' ' << c[1];
        EXPECT_EQ(r.out, "");
        EXPECT_TRUE(r.err.starts_with("kernflug-auswertung: ")) << r.err;
    }
}

}  // namespace
}  // namespace kf
