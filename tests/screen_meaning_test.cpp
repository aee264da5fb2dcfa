// What the program tells a screen reader: the buttons it waits on, the
// dialog's texts as they stand after a change, the entry field, the line's
// announcement; and that telling it draws nothing.
#include <gtest/gtest.h>

#include <algorithm>

#include "dialogs/parameter_dialog.h"
#include "dialogs/particle_dialog.h"
#include "files/file_announcements.h"
#include "platform/screen_description.h"
#include "program_fixture.h"
#include "sim/line_announcement.h"

namespace kf {
namespace {

std::vector<std::string> labels(const ScreenDescription& d) {
    std::vector<std::string> out;
    for (const DescribedButton& b : d.buttons) out.push_back(utf8FromCp437(b.label));
    return out;
}

std::vector<std::string> texts(const ScreenDescription& d) {
    std::vector<std::string> out;
    for (const Text& t : d.dialogTexts) out.push_back(utf8FromCp437(t));
    return out;
}

bool has(const std::vector<std::string>& all, const std::string& one) {
    return std::find(all.begin(), all.end(), one) != all.end();
}

struct ScreenMeaning : ::testing::Test {
    test::ProgramFixture f;
    explicit ScreenMeaning(Language language = Language::german) : f(language) { f.tp.describes = true; }

    // Partikel, then Kupfer, then Abbruch.
    void particleDialogWithCopper() {
        f.clickedMenu(4);
        f.tp.click(layout::particle, "Kupfer");
        f.tp.click(layout::particle, "Abbruch");
        showParticleDialog(f.app);
    }
};

TEST_F(ScreenMeaning, TheDialogAsItStandsAfterAChangeInRoomForFourNuclei) {
    particleDialogWithCopper();
    ASSERT_EQ(f.tp.descriptions.size(), 2u);
    const ScreenDescription& first = f.tp.descriptions[0];
    EXPECT_TRUE(first.dialogOpen);
    EXPECT_EQ(utf8FromCp437(first.dialogTitle), "Partikel");
    EXPECT_EQ(labels(first), (std::vector<std::string>{"Okay", "Abbruch", "Elektron", "α-Teil.", "Kupfer", "Silber",
                                                       "Platin", "Gold"}));
    EXPECT_EQ(f.app.buttons[first.cancelButton].label, cp437("Abbruch"));
    const auto before = texts(first), after = texts(f.tp.descriptions[1]);
    EXPECT_EQ(before.front(), "Bitte wählen Sie:");
    EXPECT_TRUE(has(before, "momentaner Kern: Gold"));
    // The old name is written again in white, the new one in black.
    EXPECT_TRUE(has(after, "momentaner Kern: Kupfer"));
    EXPECT_FALSE(has(after, "momentaner Kern: Gold"));
    EXPECT_TRUE(has(after, "urspr. Atomkern: Gold"));
    // No button's label is a text of the dialog; the text on its row is its note.
    EXPECT_FALSE(has(after, "Kupfer"));
    EXPECT_EQ(utf8FromCp437(first.buttons[4].note), "Ordnungszahl:29");
    EXPECT_EQ(f.tp.descriptions[1].dialogNumber, first.dialogNumber);
}

TEST_F(ScreenMeaning, TheEntryFieldWhileItReadsKeys) {
    f.clickedMenu(3);
    f.tp.click(layout::parameters, "delay");
    f.tp.type("3\r");
    f.tp.click(layout::parameters, "Okay");
    showParameterDialog(f.app);
    std::vector<ScreenDescription> field;
    for (const ScreenDescription& d : f.tp.descriptions)
        if (d.field.open) field.push_back(d);
    ASSERT_EQ(field.size(), 2u);
    // Faktoren has no way back but its Okay: Escape stands for it there.
    const auto dialog = std::find_if(f.tp.descriptions.begin(), f.tp.descriptions.end(),
                                     [](const ScreenDescription& d) { return d.dialogOpen && !d.buttons.empty(); });
    ASSERT_NE(dialog, f.tp.descriptions.end());
    EXPECT_EQ(f.app.buttons[dialog->cancelButton].label, cp437("Okay"));
    EXPECT_EQ(field[0].field.text, "");
    EXPECT_EQ(field[1].field.text, "3");
    EXPECT_EQ(utf8FromCp437(field[1].field.label), "delay");
    EXPECT_TRUE(field[1].buttons.empty());
    EXPECT_EQ(field[1].cancelButton, 0);
    EXPECT_TRUE(field[1].dialogOpen);
    // The field's frame on the status panel's delay row.
    EXPECT_EQ(field[1].field.rect.x1, 44);
    EXPECT_EQ(field[1].field.rect.y1, 34 * 3 + 189);
    const ScreenDescription& last = f.tp.descriptions.back();
    EXPECT_FALSE(last.field.open);
    const auto& status = last.status;
    EXPECT_NE(std::find(status.begin(), status.end(), std::pair<Text, Text>{cp437("Verzögerung/Delay d"), "3"}),
              status.end());
}

TEST_F(ScreenMeaning, DescribingDrawsNothing) {
    particleDialogWithCopper();
    const auto described = f.screen();
    test::ProgramFixture plain;
    plain.clickedMenu(4);
    plain.tp.click(layout::particle, "Kupfer");
    plain.tp.click(layout::particle, "Abbruch");
    showParticleDialog(plain.app);
    EXPECT_TRUE(plain.tp.descriptions.empty());
    EXPECT_EQ(plain.screen(), described);
}

TEST_F(ScreenMeaning, TheDefaultLineIsAnnouncedWithItsNumbers) {
    startLine(f.app);
    startLine(f.app);
    ASSERT_EQ(f.tp.announcements.size(), 2u);
    EXPECT_EQ(utf8FromCp437(f.tp.announcements[0].first),
              "Linie 1: α-Teilchen an Gold, Stoßparameter 25 fm, Streuwinkel 106,8°, kleinster Abstand 66,2 fm");
    EXPECT_EQ(f.tp.announcements[0].second, Urgency::polite);
    EXPECT_EQ(utf8FromCp437(f.tp.announcements[1].first).substr(0, 9), "Linie 2: ");
    // No line, no word.
    f.app.sim.vx = 0.0;
    startLine(f.app);
    EXPECT_EQ(f.tp.announcements.size(), 2u);
}

struct ScreenMeaningInEnglish : ScreenMeaning {
    ScreenMeaningInEnglish() : ScreenMeaning(Language{"en"}) {}
};

// The same meaning in the language shown, the numbers as it writes them.
TEST_F(ScreenMeaningInEnglish, TheDialogTheStatusAndTheLineInRoomForFourNuclei) {
    particleDialogWithCopper();
    const ScreenDescription& first = f.tp.descriptions.at(0);
    EXPECT_EQ(utf8FromCp437(first.dialogTitle), "Particle");
    EXPECT_EQ(f.app.buttons[first.cancelButton].label, cp437("Cancel"));
    EXPECT_TRUE(has(texts(f.tp.descriptions.at(1)), "Nucleus now:     Copper"));
    const auto& status = first.status;
    for (const auto& [label, value] : {std::pair{"Particle", "α particle"},
                                       {"Nucleus", "Gold"},
                                       {"View", "top"},
                                       {"Impact parameter p", "25.000 fm"},
                                       {"Lines (max. 50), next line", "1"}})
        EXPECT_NE(std::find(status.begin(), status.end(), std::pair<Text, Text>{cp437(label), cp437(value)}),
                  status.end())
            << label;
    startLine(f.app);
    ASSERT_EQ(f.tp.announcements.size(), 1u);
    EXPECT_EQ(utf8FromCp437(f.tp.announcements[0].first),
              "Line 1: α particle at the Gold nucleus, impact parameter 25 fm, scattering angle 106.8°, distance of "
              "closest approach "
              "66.2 fm");
}

TEST(LineEndText, EndsAndNumbers) {
    const LineSetup electron{particleTable(1), nucleusTable(1), 20.0, -12.5, 1.0};
    struct Case {
        Language language;
        TraceEnd end;
        double p;
        const char* expected;
    };
    const Case cases[] = {
        {Language::german, TraceEnd::leftArea, -12.5,
         "Linie 7: Elektron an Kupfer, Stoßparameter -12,5 fm, Streuwinkel 3,1°, kleinster Abstand 0,5 fm"},
        {Language::german, TraceEnd::passLimit, 0.0,
         "Linie 7: Elektron an Kupfer, Stoßparameter 0 fm, bleibt beim Kern gebunden, kleinster Abstand 0,5 fm"},
        {Language::german, TraceEnd::nonFinite, 100.125,
         "Linie 7: Elektron an Kupfer, Stoßparameter 100,125 fm, trifft den Kern, kleinster Abstand 0,5 fm"},
        {Language{"en"}, TraceEnd::leftArea, -12.5,
         "Line 7: Electron at the Copper nucleus, impact parameter -12.5 fm, scattering angle 3.1°, distance of "
         "closest approach "
         "0.5 fm"},
        {Language{"en"}, TraceEnd::passLimit, -0.0001,
         "Line 7: Electron at the Copper nucleus, impact parameter 0 fm, stays bound to the nucleus, distance of "
         "closest approach "
         "0.5 fm"},
        {Language{"en"}, TraceEnd::nonFinite, 100.125,
         "Line 7: Electron at the Copper nucleus, impact parameter 100.125 fm, hits the nucleus, distance of closest "
         "approach 0.5 "
         "fm"},
    };
    for (const Case& c : cases) {
        LineSetup setup = electron;
        setup.p = c.p;
        LineOutcome outcome;
        outcome.end = c.end;
        if (c.end == TraceEnd::leftArea) outcome.angleDeg = 3.14;
        outcome.closestApproachFm = 0.49;
        EXPECT_EQ(utf8FromCp437(lineEndText(c.language, 7, setup, outcome)), c.expected);
    }
}

TEST(FileAnnouncements, SaidInTheLanguageShown) {
    test::TestPlatform tp;
    tp.describes = true;
    App app(tp);
    announceLoad(app, 3, LoadStatus::ok, 1);
    announceLoad(app, 3, LoadStatus::ok, 12);
    app.language = Language{"en"};
    announceSave(app, 4, true);
    announceSave(app, 4, false);
    announceLoad(app, 5, LoadStatus::damaged, 0);
    announceLoad(app, 5, LoadStatus::ok, 2);
    std::vector<std::pair<std::string, Urgency>> said;
    for (const auto& [text, urgency] : tp.announcements) said.emplace_back(utf8FromCp437(text), urgency);
    EXPECT_EQ(said, (std::vector<std::pair<std::string, Urgency>>{
                        {"Datei 3 geladen, 1 Linie.", Urgency::polite},
                        {"Datei 3 geladen, 12 Linien.", Urgency::polite},
                        {"File 4 saved.", Urgency::polite},
                        {"Error while saving: file 4 could not be saved.", Urgency::assertive},
                        {"Error while loading: file 5 is damaged.", Urgency::assertive},
                        {"File 5 loaded, 2 lines.", Urgency::polite},
                    }));
}

TEST(DialogTextCells, ErasedWrittenOverAndLeftOut) {
    DialogTextCells t;
    t.write(100, 50, cp437("jetzt : oben"), false);
    t.write(164, 50, cp437("oben"), true);
    t.write(164, 50, cp437("schräg"), false);
    t.write(100, 70, cp437("Knopf"), false);
    t.write(300, 70, cp437("weiter"), false);
    t.write(100, 60, cp437("________"), false);
    const DescribedRect all{0, 0, 639, 479};
    const auto read = [&](const std::vector<DescribedRect>& left) {
        std::vector<std::string> out;
        for (const PlacedText& x : t.inside(all, left)) out.push_back(utf8FromCp437(x.text));
        return out;
    };
    EXPECT_EQ(read({}), (std::vector<std::string>{"jetzt : schräg", "Knopf", "weiter"}));
    EXPECT_EQ(t.inside(all, {}).at(2).x, 300);
    EXPECT_EQ(read({{96, 66, 150, 80}}), (std::vector<std::string>{"jetzt : schräg", "weiter"}));
    EXPECT_TRUE(t.inside({0, 0, 99, 479}, {}).empty());
}

}  // namespace
}  // namespace kf
