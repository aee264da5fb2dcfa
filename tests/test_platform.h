#pragma once
// An in-process platform for tests of single operations: input is queued
// by the test and runs out with an exception, waits are counted.
#include <deque>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/layout.h"
#include "platform/platform.h"

namespace kf::test {

struct InputExhausted {};

class TestPlatform : public Platform {
public:
    TestPlatform() {
        mouse().beforeRead = [this] {
            if (events.empty()) {
                if (++idleReads > maxIdleReads) throw InputExhausted{};
                return;
            }
            idleReads = 0;
            auto event = std::move(events.front());
            events.pop_front();
            event(mouse());
        };
    }

    int openDisplay() override { return displayResult; }
    void closeDisplay() override { displayClosed = true; }
    bool keyPressed() override { return !keys.empty(); }
    std::uint8_t readKey() override {
        while (keys.empty()) {
            if (events.empty()) throw InputExhausted{};
            auto event = std::move(events.front());
            events.pop_front();
            event(mouse());
        }
        const std::uint8_t key = keys.front();
        keys.pop_front();
        return key;
    }
    void clearConsole() override { console.clear(); }
    void writeLine(const Text& line) override { console.push_back(line); }
    void delayMs(unsigned milliseconds) override { delayed += milliseconds; }
    std::string currentDirectory() override { return directory.empty() ? Platform::currentDirectory() : directory; }
    // With describes set, what the program tells of the screen is kept.
    bool describesScreen() const override { return describes; }
    void describeScreen(const ScreenDescription& d) override { descriptions.push_back(d); }
    void announce(const Text& text, Urgency urgency) override { announcements.push_back({text, urgency}); }

    // Queue helpers: one event is applied per mouse read.
    void move(int x, int y) {
        events.push_back([x, y](MouseDriver& m) { m.hostMove(x, y); });
    }
    void down(int button = 0) {
        events.push_back([button](MouseDriver& m) { m.hostButton(button, true); });
    }
    void up(int button = 0) {
        events.push_back([button](MouseDriver& m) { m.hostButton(button, false); });
    }
    void click(int x, int y) {
        move(x, y);
        down();
        up();
    }
    // To, or on, the middle of a button of the layout table, as `klick` clicks.
    void move(const layout::Rect& r) { move(r.centreX(), r.centreY()); }
    void click(const layout::Rect& r) { click(r.centreX(), r.centreY()); }
    void click(const layout::DialogLayout& screen, std::string_view german) {
        const layout::ButtonPlace* b = screen.find(german);
        if (!b) throw std::logic_error("no button \"" + std::string(german) + "\" on " + screen.name);
        click(b->rect);
    }
    void type(const Text& text) {
        for (unsigned char c : text) keys.push_back(c);
    }

    std::deque<std::function<void(MouseDriver&)>> events;
    std::deque<std::uint8_t> keys;
    std::vector<Text> console;
    unsigned long delayed = 0;
    int displayResult = 0;
    bool displayClosed = false;
    std::string directory;
    bool describes = false;
    std::vector<ScreenDescription> descriptions;
    std::vector<std::pair<Text, Urgency>> announcements;
    // Reads without a queued event before the input counts as used up;
    // polling loops read many times without anything happening.
    int maxIdleReads = 1000;
    int idleReads = 0;
};

}  // namespace kf::test
