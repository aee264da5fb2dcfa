#pragma once
// A seeded generator of long random headless scripts. It keeps a rough model
// of which dialog the program shows, so that its random presses, releases,
// moves and keys reach every dialog and type into every field, while it never
// lets a release happen on "Ja" of the quit dialog (no move ever goes into
// that rectangle, and the driver's confinement only stops the pointer on a
// dialog's edge, never inside it).
//
// The model follows the program closely but need not be exact: nothing the
// tests conclude depends on it, except that whenever an action is complete
// every mouse button is up.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "core/layout.h"
#include "core/scene_constants.h"

namespace kf::soak {

struct Rect {
    int x1, y1, x2, y2;
    bool contains(int x, int y) const { return x1 <= x && x <= x2 && y1 <= y && y <= y2; }
};

// "Ja" in the quit dialog, with a margin.
constexpr Rect forbidden = [] {
    const kf::layout::Rect& yes = kf::layout::quit.button(kf::layout::quitButton::yes).rect;
    return Rect{yes.x1 - 3, yes.y1 - 3, yes.x2 + 3, yes.y2 + 3};
}();

struct SoakStats {
    long events = 0;  // input commands written
    long keys = 0;
    long dumps = 0;
    long starts = 0;                    // clicks on "Start" the model expects to draw a line
    std::map<std::string, long> shown;  // dialog name -> times the model saw it open
};

struct SoakOptions {
    std::uint64_t seed = 1;
    long events = 3000;
    int dumpEvery = 40;      // about one dump per this many actions
    int slotsWithFiles = 0;  // slots 1..n hold readable files at the start
    int damagedSlot = 0;     // this slot holds a damaged file at the start (0: none)
    int emptySlot = 0;       // this slot holds an empty file at the start (0: none)
};

class SoakScript {
public:
    explicit SoakScript(const SoakOptions& options) : options_(options), rng_(options.seed) {
        for (int k = 1; k <= 9; ++k) slots_[k] = k <= options.slotsWithFiles ? good : missing;
        if (options.damagedSlot) slots_[options.damagedSlot] = damaged;
        if (options.emptySlot) slots_[options.emptySlot] = empty;
    }

    std::string generate(SoakStats* stats) {
        out_ << "# soak seed " << options_.seed << "\n";
        out_ << "dump soak-0000.bin\n";
        ++stats_.dumps;
        while (stats_.events < options_.events) {
            step();
            if (chance(1.0 / options_.dumpEvery)) {
                out_ << "dump soak-" << pad(stats_.dumps) << ".bin\n";
                ++stats_.dumps;
            }
        }
        if (stats) *stats = stats_;
        return out_.str();
    }

private:
    enum State { menu, quit, file, chooser, loadError, view, param, entry, pickP, notice, particle, info, help };
    enum Slot { missing, good, damaged, empty };
    enum Field { fieldVx = 1, fieldEkin, fieldDelay, fieldP };

    struct Button {
        Rect r;
        int action;
    };

    static const char* name(State s) {
        static const char* names[] = {"menu",  "quit",  "file",   "chooser",  "loadError", "view", "param",
                                      "entry", "pickP", "notice", "particle", "info",      "help"};
        return names[s];
    }

    static std::string pad(long n) {
        std::string s = std::to_string(n);
        return std::string(s.size() < 4 ? 4 - s.size() : 0, '0') + s;
    }

    bool chance(double p) { return std::uniform_real_distribution<double>(0, 1)(rng_) < p; }
    int between(int a, int b) { return std::uniform_int_distribution<int>(a, b)(rng_); }

    // The screen of the layout table the model's state shows.
    const kf::layout::DialogLayout* screen() const {
        namespace l = kf::layout;
        switch (state_) {
            case menu: return &l::menu;
            case quit: return &l::quit;
            case file: return &l::file;
            case chooser: return &l::slots;
            case loadError: return &l::fileError;
            case view: return &l::view;
            case param:
            case entry: return &l::parameters;
            case notice: return &l::notice;
            case particle: return &l::particle;
            case info: return &l::info;
            case help: return &l::help;
            case pickP: break;
        }
        return nullptr;
    }

    // Where the driver keeps the pointer: the dialog, the marker's row while
    // p is picked, the whole screen but its last two columns and rows.
    Rect range() const {
        if (state_ == pickP) return {169, 469, 631, 469};
        if (state_ == menu) return {0, 0, 637, 477};
        const kf::layout::Rect& r = screen()->frame;
        return {r.x1, r.y1, r.x2, r.y2};
    }

    // The buttons worth clicking: all but "Ja" of the quit dialog.
    std::vector<Button> buttons() const {
        std::vector<Button> b;
        if (state_ == entry || state_ == pickP) return b;
        for (const kf::layout::ButtonPlace& place : screen()->buttons) {
            if (state_ == quit && place.id == kf::layout::quitButton::yes) continue;
            b.push_back({{place.rect.x1, place.rect.y1, place.rect.x2, place.rect.y2}, place.id});
        }
        return b;
    }

    // --- writing input commands, tracking where the pointer really stands

    void emit(const std::string& line) {
        out_ << line << '\n';
        ++stats_.events;
    }

    void move(int x, int y) {
        if (forbidden.contains(x, y)) x = forbidden.x1 - 1;
        emit("move " + std::to_string(x) + " " + std::to_string(y));
        const Rect r = range();
        px_ = std::clamp(x, r.x1, r.x2);
        py_ = std::clamp(y, r.y1, r.y2);
    }

    void randomPoint(int& x, int& y) {
        // Now and then far off the screen, to meet the driver's confinement.
        x = chance(0.05) ? between(-50, 700) : between(0, 639);
        y = chance(0.05) ? between(-50, 530) : between(0, 479);
    }

    void pointIn(const Rect& r, int& x, int& y) {
        x = between(r.x1, r.x2);
        y = between(r.y1, r.y2);
    }

    void key(const std::string& k) {
        emit("key " + k);
        ++stats_.keys;
    }

    // --- the model

    void enter(State s) {
        state_ = s;
        ++stats_.shown[name(s)];
        const Rect r = range();
        px_ = std::clamp(px_, r.x1, r.x2);
        py_ = std::clamp(py_, r.y1, r.y2);
        if (s == entry) {
            text_.clear();
            // Keys typed earlier, while no field waited, are read first.
            while (!queued_.empty() && state_ == entry) {
                const std::string k = queued_.front();
                queued_.pop_front();
                fieldKey(k);
            }
        }
    }

    bool safeToStart() const {
        if (!vxKnown_) return false;
        // Slow electrons may circle the nucleus for millions of passes.
        return alpha_ || vx_ >= 60;
    }

    void pressed(int action) {
        switch (state_) {
            case menu:
                switch (action) {
                    case 1: stats_.starts += vx_ != 0.0; break;
                    case 2:
                        pendingOblique_ = oblique_;
                        enter(view);
                        break;
                    case 3: enter(param); break;
                    case 4:
                        pendingAlpha_ = alpha_;
                        enter(particle);
                        break;
                    case 5: enter(info); break;
                    case 6: enter(help); break;
                    case 7: enter(file); break;
                    case 8: enter(quit); break;
                }
                break;
            case quit: enter(menu); break;
            case file:
                if (action == 10)
                    enter(menu);
                else {
                    saving_ = action == 12;
                    enter(chooser);
                }
                break;
            case chooser: {
                if (action == 9) {
                    enter(menu);
                    break;
                }
                const int slot = action - 9;
                if (saving_) {
                    slots_[slot] = good;
                    enter(menu);
                } else if (slots_[slot] == good || slots_[slot] == empty) {
                    // A load brings the file's last line along; its speed is
                    // not known here.
                    if (slots_[slot] == good) vxKnown_ = false;
                    enter(menu);
                } else {
                    enter(loadError);
                }
                break;
            }
            case loadError: enter(menu); break;
            case view:
                if (action == 9) {
                    oblique_ = pendingOblique_;
                    enter(menu);
                } else if (action == 10)
                    enter(menu);
                else
                    pendingOblique_ = action == 12;
                break;
            case param:
                if (action == 10)
                    enter(menu);
                else if (action == 15)
                    enter(oblique_ ? notice : pickP);
                else {
                    field_ = action - 10;
                    enter(entry);
                }
                break;
            case notice: enter(param); break;
            case particle:
                if (action == 9) {
                    alpha_ = pendingAlpha_;
                    enter(menu);
                } else if (action == 10)
                    enter(menu);
                else if (action == 11 || action == 12)
                    pendingAlpha_ = action == 12;
                break;
            case info:
            case help: enter(menu); break;
            case entry:
            case pickP: break;
        }
    }

    // What the entry field does with one key; Enter and Esc end the entry.
    void fieldKey(const std::string& k) {
        if (k == "Esc") {
            enter(param);
            return;
        }
        if (k == "Enter") {
            accept();
            enter(param);
            return;
        }
        if (k == "Backspace") {
            if (!text_.empty()) text_.pop_back();
            return;
        }
        if (k.size() != 1 || std::string("+,-.0123456789").find(k[0]) == std::string::npos) return;
        const char c = k[0] == ',' ? '.' : k[0];
        if (text_.size() >= 10) text_.pop_back();
        text_.push_back(c);
    }

    // The number the program reads from the text, if it reads one.
    bool number(double& value) const {
        std::size_t i = 0;
        if (i < text_.size() && (text_[i] == '+' || text_[i] == '-')) ++i;
        const std::size_t body = i;
        bool digits = false;
        while (i < text_.size() && std::isdigit(static_cast<unsigned char>(text_[i]))) ++i, digits = true;
        if (i < text_.size() && text_[i] == '.') {
            ++i;
            while (i < text_.size() && std::isdigit(static_cast<unsigned char>(text_[i]))) ++i, digits = true;
        } else if (!digits) {
            return false;
        }
        if (i != text_.size() || i == body) return false;
        value = digits ? std::strtod(text_.c_str(), nullptr) : 0.0;
        return true;
    }

    void accept() {
        double v = 0;
        const bool isNumber = number(v);
        if (!isNumber) v = 0;
        if (field_ == fieldVx && !text_.empty() && 1 <= v && v <= 100) {
            vx_ = v;
            vxKnown_ = true;
        } else if (field_ == fieldEkin && !text_.empty()) {
            // The parameter dialog's energy limits: the factor to ten times it.
            const double f = kf::particleData[alpha_ ? 1 : 0].energyFactor;
            if (f <= v && v <= 10 * f) vx_ = v / f * 10, vxKnown_ = true;
        }
    }

    // --- actions, each leaving every mouse button up

    void step() {
        switch (state_) {
            case entry: typeSomething(); return;
            case pickP: pickSomething(); return;
            default: break;
        }
        const int roll = between(0, 99);
        if (roll < 62)
            clickAButton();
        else if (roll < 72)
            clickAnywhere();
        else if (roll < 80)
            slideOff();
        else if (roll < 88) {
            int x, y;
            randomPoint(x, y);
            move(x, y);
        } else if (roll < 94)
            otherButtonClick();
        else
            strayKey();
    }

    void clickAButton() {
        std::vector<Button> b = buttons();
        if (b.empty()) return;
        Button chosen = b[static_cast<std::size_t>(between(0, static_cast<int>(b.size()) - 1))];
        // The way out of the menu is the rarest wish; "Start" only with a
        // line that ends soon.
        if (state_ == menu && chosen.action == 8 && chance(0.7)) return;
        if (state_ == menu && chosen.action == 1 && !safeToStart()) return;
        int x, y;
        pointIn(chosen.r, x, y);
        move(x, y);
        emit("down left");
        if (chance(0.2)) {
            pointIn(chosen.r, x, y);
            move(x, y);
        }
        emit("up left");
        pressed(chosen.action);
    }

    // A click where it lands: on a button of the open dialog it counts.
    void clickAnywhere() {
        int x, y;
        randomPoint(x, y);
        move(x, y);
        for (const Button& b : buttons()) {
            if (!b.r.contains(px_, py_)) continue;
            if (state_ == menu && b.action == 1 && !safeToStart()) return;  // not pressed after all
            emit("down left");
            emit("up left");
            pressed(b.action);
            return;
        }
        emit("down left");
        emit("up left");
    }

    // Pressed on a button, released beside it: nothing happens.
    void slideOff() {
        std::vector<Button> b = buttons();
        if (b.empty()) return;
        const Rect r = b[static_cast<std::size_t>(between(0, static_cast<int>(b.size()) - 1))].r;
        int x, y;
        pointIn(r, x, y);
        move(x, y);
        emit("down left");
        for (int tries = 0; tries < 20; ++tries) {
            randomPoint(x, y);
            move(x, y);
            if (!r.contains(px_, py_)) break;
        }
        if (r.contains(px_, py_)) move(range().x2, range().y2);  // a dialog's corner is on no button
        emit("up left");
    }

    void otherButtonClick() {
        int x, y;
        randomPoint(x, y);
        move(x, y);
        const bool right = chance(0.7);
        emit(right ? "down right" : "down middle");
        emit(right ? "up right" : "up middle");
    }

    // A key while no field waits stays queued for the next field.
    void strayKey() {
        const std::string k = randomKey();
        key(k);
        queued_.push_back(k);
    }

    std::string randomKey() {
        static const char* keys[] = {"0", "1", "2", "3",     "4",   "5",         "6",     "7", "8", "9", ",",
                                     ".", "-", "+", "Enter", "Esc", "Backspace", "Space", "a", "x", "ä", "%"};
        const int n = static_cast<int>(sizeof keys / sizeof keys[0]);
        const int roll = between(0, 99);
        if (roll < 60) return keys[between(0, 9)];
        if (roll < 75) return keys[between(10, 13)];
        if (roll < 82) return "Backspace";
        if (roll < 88) return "Enter";
        if (roll < 93) return "Esc";
        return keys[between(17, n - 1)];
    }

    // A value worth typing into the open field, sometimes nonsense.
    std::string valueText() {
        std::ostringstream v;
        const int roll = between(0, 99);
        if (roll < 50) {
            switch (field_) {
                case fieldVx: v << between(60, 100); break;
                case fieldEkin: v << (alpha_ ? between(12, 19) : 2) << ',' << between(0, 9); break;
                case fieldDelay: v << between(0, 5); break;
                default: {
                    const int limit = static_cast<int>(kf::physics::maxImpactParameter);
                    v << between(-limit, limit);
                    break;
                }
            }
        } else if (roll < 70) {
            v << between(-500, 500) << (chance(0.5) ? "." : ",") << between(0, 99);
        } else if (roll < 80) {
            v << std::string(static_cast<std::size_t>(between(11, 16)), static_cast<char>('0' + between(0, 9)));
        } else {
            static const char* odd[] = {"-", ".", "+-1", "1..2", "--5", "-0", "0", "1e5", "+.", ",5"};
            v << odd[between(0, 9)];
        }
        return v.str();
    }

    void typeSomething() {
        if (chance(0.1)) {  // the mouse moves and clicks while the field waits
            int x, y;
            randomPoint(x, y);
            move(x, y);
            emit("down left");
            emit("up left");
            return;
        }
        if (chance(0.5)) {
            const std::string text = valueText();
            std::string utf8;
            for (char c : text) {
                const std::string k(1, c);
                key(k);
                fieldKey(k);
            }
            if (chance(0.15)) {
                key("Backspace");
                fieldKey("Backspace");
            }
        } else if (chance(0.5)) {
            const std::string k = randomKey();
            key(k);
            fieldKey(k);
            return;
        }
        if (state_ != entry) return;
        const std::string end = chance(0.8) ? "Enter" : "Esc";
        key(end);
        fieldKey(end);
    }

    void pickSomething() {
        const int roll = between(0, 99);
        if (roll < 60) {
            move(between(100, 700), between(0, 479));
        } else if (roll < 70) {
            emit("down middle");
            emit("up middle");
        } else {
            const bool left = roll < 90;
            move(between(169, 631), 469);
            emit(left ? "down left" : "down right");
            enter(param);
            emit(left ? "up left" : "up right");
        }
    }

    SoakOptions options_;
    std::mt19937_64 rng_;
    std::ostringstream out_;
    SoakStats stats_;
    State state_ = menu;
    int px_ = 83, py_ = 60;
    std::array<Slot, 10> slots_{};
    std::deque<std::string> queued_;
    std::string text_;
    int field_ = fieldVx;
    bool saving_ = false;
    bool alpha_ = true, pendingAlpha_ = true;
    bool oblique_ = false, pendingOblique_ = false;
    double vx_ = 50;
    bool vxKnown_ = true;
};

inline std::string makeSoakScript(const SoakOptions& options, SoakStats* stats = nullptr) {
    return SoakScript(options).generate(stats);
}

}  // namespace kf::soak
