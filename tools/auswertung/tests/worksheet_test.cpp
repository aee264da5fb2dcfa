#include "tools/auswertung/worksheet.h"

#include <gtest/gtest.h>

namespace kf {
namespace {

TEST(Worksheet, TemplateLines) {
    const WorksheetParse p = parseWorksheet(
        "# a comment\n\ntitel Stunde 9: Test\naufgabe Erste Frage?\nloesung Die Antwort,\nloesung in zwei Zeilen.\n"
        "aufgabe Zweite Frage?\r\nspalten nr p winkel\n");
    ASSERT_TRUE(p.sheet) << p.error;
    EXPECT_EQ(p.sheet->title, "Stunde 9: Test");
    ASSERT_EQ(p.sheet->tasks.size(), 2u);
    EXPECT_EQ(p.sheet->tasks[0].answer, "Die Antwort, in zwei Zeilen.");
    EXPECT_EQ(p.sheet->tasks[1].text, "Zweite Frage?");
    EXPECT_EQ(p.sheet->columns, (std::vector<std::string>{"nr", "p", "winkel"}));

    const struct {
        const char* text;
        const char* error;
    } bad[] = {
        {"aufgabe Frage\n", "Der Titel fehlt"},
        {"titel T\nloesung zu nichts\n", "Zeile 2: »loesung« ohne Aufgabe davor."},
        {"titel T\nspalten nr farbe\n", "Zeile 2: unbekannte Spalte »farbe«"},
        {"titel T\nbild x.png\n", "Zeile 2: »bild« ist kein Eintrag"},
    };
    for (const auto& b : bad) {
        const WorksheetParse r = parseWorksheet(b.text);
        EXPECT_FALSE(r.sheet) << b.text;
        EXPECT_TRUE(r.error.starts_with(b.error)) << r.error;
    }
}

TEST(Worksheet, WrapsAtSpacesCountingCharacters) {
    // ä and θ take two bytes and count as one character each.
    EXPECT_EQ(wrapText("ääää θθθ bb c", 8), (std::vector<std::string>{"ääää θθθ", "bb c"}));
    EXPECT_EQ(wrapText("eineWortÜberlänge x", 5), (std::vector<std::string>{"eineWortÜberlänge", "x"}));
    EXPECT_TRUE(wrapText("   ", 5).empty());
}

}  // namespace
}  // namespace kf
