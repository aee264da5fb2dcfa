#pragma once
// Where every button of the main menu and of each dialog stands, and the
// German catalogue key it shows: the one table the screens draw and
// hit-test from, and that scripts, tests and tools click by. The program's
// button table (ui_state.h) is filled from here when a screen is built.
#include <array>
#include <span>
#include <string>
#include <string_view>

#include "core/scene_constants.h"

namespace kf::layout {

struct Rect {
    int x1, y1, x2, y2;  // inclusive
    constexpr bool contains(int x, int y) const { return x1 <= x && x <= x2 && y1 <= y && y <= y2; }
    // Where a click on a button lands: the pixel its label is centred on,
    // rounded towards the top left as the drawing rounds.
    constexpr int centreX() const { return x1 + (x2 - x1) / 2; }
    constexpr int centreY() const { return y1 + (y2 - y1) / 2; }
};

struct ButtonPlace {
    int id = 0;              // its entry in the program's button table
    const char* label = "";  // the German catalogue key
    Rect rect{};
    char number = 0;  // put in for the key's "%s" (the slot buttons), or none
    // The German text the button shows: the key with its number put in.
    std::string germanLabel() const {
        std::string text = label;
        if (number != 0) {
            if (const std::size_t at = text.find("%s"); at != std::string::npos) text.replace(at, 2, 1, number);
        }
        return text;
    }
};

struct DialogLayout {
    const char* name;                      // the screen's name in scripts, tools and messages
    Rect frame;                            // the dialog's area (the whole screen for the menu)
    std::span<const ButtonPlace> buttons;  // in id order

    constexpr int firstId() const { return buttons.front().id; }
    constexpr int lastId() const { return buttons.back().id; }
    constexpr const ButtonPlace& button(int id) const {
        for (const ButtonPlace& b : buttons)
            if (b.id == id) return b;
        return buttons.front();
    }
    // The button of a German key (the first, for the numbered slot rows).
    constexpr const ButtonPlace& named(std::string_view key) const {
        for (const ButtonPlace& b : buttons)
            if (key == b.label) return b;
        return buttons.front();
    }
    const ButtonPlace* find(std::string_view german) const {
        for (const ButtonPlace& b : buttons)
            if (b.germanLabel() == german) return &b;
        return nullptr;
    }
};

// The ids the screens' code refers to, one enumeration a screen.
namespace menuButton {
enum : int { start = 1, view, factors, particle, info, help, file, quit };
}
namespace quitButton {
enum : int { yes = 11, no };
}
namespace fileButton {
enum : int { back = 10, load, save };
}
namespace slotButton {
enum : int { back = 9, firstSlot };
}
namespace viewButton {
enum : int { okay = 9, cancel, fromAbove, oblique };
}
namespace parameterButton {
enum : int { okay = 10, vx, ekin, delay, pNumber, pMouse };
}
namespace particleButton {
// The nuclei's buttons, 13 on, one for each entry of the nucleus table in its order.
enum : int { okay = 9, cancel, electron, alpha, firstNucleus };
}  // namespace particleButton
// Info, help, the notice and the file error box: one "Okay".
inline constexpr int okayButton = 9;

inline constexpr int slotRows = 9;
inline constexpr int lastNucleusButton = particleButton::firstNucleus + nucleusCount - 1;

inline constexpr ButtonPlace menuButtons[] = {
    {menuButton::start, "Start", {6, 6, 80, 25}},       {menuButton::view, "Ansicht", {86, 6, 160, 25}},
    {menuButton::factors, "Faktoren", {6, 36, 80, 55}}, {menuButton::particle, "Partikel", {86, 36, 160, 55}},
    {menuButton::info, "Info", {6, 66, 80, 85}},        {menuButton::help, "Hilfe", {86, 66, 160, 85}},
    {menuButton::file, "Datei", {6, 96, 80, 115}},      {menuButton::quit, "Beenden", {86, 96, 160, 115}},
};

inline constexpr ButtonPlace quitButtons[] = {
    {quitButton::yes, "Ja", {312, 223, 386, 242}},
    {quitButton::no, "Nein", {415, 223, 489, 242}},
};

inline constexpr ButtonPlace fileButtons[] = {
    {fileButton::back, "Zurück", {235, 151, 309, 170}},
    {fileButton::load, "Laden", {178, 80, 252, 99}},
    {fileButton::save, "Sichern", {289, 80, 363, 99}},
};

// "Zurück", then a row for each slot, 25 pixels apart.
inline constexpr auto slotButtons = [] {
    std::array<ButtonPlace, 1 + slotRows> b{};
    b[0] = {slotButton::back, "Zurück", {256, 313, 330, 332}};
    for (int k = 1; k <= slotRows; ++k)
        b[k] = {slotButton::back + k, "Datei %s", {178, 25 * k + 59, 252, 25 * k + 78}, static_cast<char>('0' + k)};
    return b;
}();

inline constexpr ButtonPlace fileErrorButtons[] = {{okayButton, "Okay", {233, 107, 307, 126}}};

inline constexpr ButtonPlace viewButtons[] = {
    {viewButton::okay, "Okay", {178, 139, 252, 158}},
    {viewButton::cancel, "Abbruch", {255, 139, 329, 158}},
    {viewButton::fromAbove, "von oben", {178, 90, 252, 109}},
    {viewButton::oblique, "schräg", {255, 90, 329, 109}},
};

inline constexpr ButtonPlace parameterButtons[] = {
    {parameterButton::okay, "Okay", {297, 283, 371, 302}},
    {parameterButton::vx, "vx", {178, 80, 252, 99}},
    {parameterButton::ekin, "Ekin", {178, 105, 252, 124}},
    {parameterButton::delay, "delay", {178, 130, 252, 149}},
    {parameterButton::pNumber, "p (Zahl)", {178, 155, 252, 174}},
    {parameterButton::pMouse, "p (Maus)", {178, 180, 252, 199}},
};

inline constexpr ButtonPlace noticeButtons[] = {{okayButton, "Okay", {256, 107, 330, 126}}};

// The four fixed buttons, then a row for each nucleus of the table, 25
// pixels apart and labelled with its German name.
inline constexpr auto particleButtons = [] {
    std::array<ButtonPlace, 4 + nucleusCount> b{};
    b[0] = {particleButton::okay, "Okay", {180, 331, 254, 350}};
    b[1] = {particleButton::cancel, "Abbruch", {333, 331, 407, 350}};
    b[2] = {particleButton::electron, "Elektron", {178, 109, 252, 128}};
    b[3] = {particleButton::alpha, "α-Teil.", {178, 134, 252, 153}};
    for (int i = 0; i < nucleusCount; ++i)
        b[4 + i] = {particleButton::firstNucleus + i, nucleusData[i].name, {178, 195 + 25 * i, 252, 214 + 25 * i}};
    return b;
}();

inline constexpr ButtonPlace infoButtons[] = {{okayButton, "Okay", {363, 328, 437, 347}}};
inline constexpr ButtonPlace helpButtons[] = {{okayButton, "Okay", {370, 398, 444, 417}}};

inline constexpr DialogLayout menu{"menu", {0, 0, 639, 479}, menuButtons};
inline constexpr DialogLayout quit{"quit", {302, 160, 502, 250}, quitButtons};
inline constexpr DialogLayout file{"file", {170, 40, 374, 178}, fileButtons};
inline constexpr DialogLayout slots{"slots", {170, 40, 420, 340}, slotButtons};
inline constexpr DialogLayout fileError{"fileError", {170, 40, 374, 134}, fileErrorButtons};
inline constexpr DialogLayout view{"view", {170, 40, 340, 166}, viewButtons};
inline constexpr DialogLayout parameters{"parameters", {170, 20, 498, 310}, parameterButtons};
inline constexpr DialogLayout notice{"notice", {170, 40, 420, 134}, noticeButtons};
inline constexpr DialogLayout particle{"particle", {170, 40, 420, 358}, particleButtons};
inline constexpr DialogLayout info{"info", {302, 105, 502, 355}, infoButtons};
inline constexpr DialogLayout help{"help", {250, 30, 568, 425}, helpButtons};

inline constexpr const DialogLayout* screens[] = {&menu,       &quit,   &file,     &slots, &fileError, &view,
                                                  &parameters, &notice, &particle, &info,  &help};

inline const DialogLayout* screenNamed(std::string_view name) {
    for (const DialogLayout* s : screens)
        if (name == s->name) return s;
    return nullptr;
}

}  // namespace kf::layout
