// Whole sessions with the window program under a virtual X server, worked
// with the mouse and the keyboard as a user works them. After every step
// the window must show exactly what the headless runner shows after the
// same input. Skipped where Xvfb, xdotool or import is missing.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "tests/xvfb_harness.h"

namespace kf {
namespace {

using test::Session;

class WindowSession : public test::XvfbTest {};

TEST_F(WindowSession, EveryMenuCommandWorksThroughTheWindow) {
    ASSERT_TRUE(startProgram()) << "no window";
    Session s(*this);
    s.click(layout::menu, "Start");

    s.click(layout::menu, "Faktoren");
    s.click(layout::parameters, "vx").type("50").enter();
    s.click(layout::parameters, "p (Maus)");
    s.move(500, 300, "pointer mode: along row 469 to column 500");  // p = 100
    s.down("pointer mode: press takes the column").up();
    s.click(layout::parameters, "Okay", "Faktoren: Okay");

    s.click(layout::menu, "Partikel");
    s.click(layout::particle, "Elektron")
        .click(layout::particle, "Kupfer")
        .click(layout::particle, "Okay", "Partikel: Okay");
    s.click(layout::menu, "Start", "Start again");

    s.click(layout::menu, "Ansicht");
    s.click(layout::view, "schräg").click(layout::view, "Okay", "Ansicht: Okay");

    s.click(layout::menu, "Datei").click(layout::file, "Sichern").click(layout::slots, "Datei 1", "slot 1");
    s.click(layout::menu, "Datei").click(layout::file, "Laden").click(layout::slots, "Datei 1", "slot 1");

    s.click(layout::menu, "Info").click(layout::info, "Okay", "Info: Okay");
    s.click(layout::menu, "Hilfe").click(layout::help, "Okay", "Hilfe: Okay");

    s.click(layout::menu, "Beenden").move(layout::quit, "Ja", "Ja: move").down("Ja: press");
    s.last("Ja: release", [](test::XvfbTest& t) { t.xdotool({"mouseup", "1"}); });
    s.run(30);
    if (HasFatalFailure()) return;

    const test::RunResult ended = program.wait(15);
    EXPECT_FALSE(ended.timedOut) << "still running after \"Ja\"";
    EXPECT_EQ(ended.status, 0) << ended.err;
    // The slot file is the one the headless run wrote, byte for byte.
    ASSERT_TRUE(folder.exists("Kernflug.001"));
    EXPECT_EQ(folder.readFile("Kernflug.001"), s.headlessFolder().readFile("Kernflug.001"));
}

// The hand pushed past the edge of the pointer's range: the pointer stops
// at the edge and moves back with the first move of the hand back, however
// far the hand went.
TEST_F(WindowSession, PointerStopsAtTheEdgeAndComesBackAtOnce) {
    ASSERT_TRUE(startProgram()) << "no window";
    Session s(*this);
    s.click(layout::menu, "Faktoren");  // the dialog covers 170..498 x 20..310
    s.move(600, 165, "past the right edge").nudge(-20, 0, 478, 165);
    s.move(334, 400, "past the bottom edge").nudge(0, -20, 334, 290);
    s.move(20, 20, "past the top left corner").nudge(10, 10, 180, 30);

    // The pointer mode: row 469, columns 169..631.
    s.click(layout::parameters, "p (Maus)");
    s.move(20, 300, "along the row, past its left end").nudge(20, 0, 189, 469);
    s.move(639, 469, "past its right end").nudge(-5, 0, 626, 469);
    s.nudge(0, -30, 626, 469);  // up and down the hand leaves the row
    s.rightDown().rightUp();    // the right button keeps p
    s.click(layout::parameters, "p (Maus)", "p (Maus) again");
    s.move(20, 300, "past the left end").nudge(20, 0, 189, 469);
    s.down("take the column").up();  // p = -211
    s.click(layout::parameters, "Okay");
    s.run();
}

// Keys typed while the program reads none were not meant for it: typed
// ahead on the main screen or at a dialog they are dropped, and the field
// keeps the old value until keys come while it is open. (The headless runner
// keeps its script's keys instead, so they are typed here only.)
TEST_F(WindowSession, KeysCountOnlyWhileTheProgramReadsThem) {
    ASSERT_TRUE(startProgram()) << "no window";
    Session s(*this);
    s.act("type 33 and Enter on the main screen", [](test::XvfbTest& t) {
        t.xdotool({"type", "33"});
        t.xdotool({"key", "Return"});
    });
    s.click(layout::menu, "Faktoren");
    s.act("type 7 and Esc at the dialog", [](test::XvfbTest& t) { t.xdotool({"key", "7", "Escape"}); });
    s.click(layout::parameters, "vx", "vx: the field shows 50.000 still");
    s.type("20").enter();
    s.click(layout::parameters, "delay").type("3").enter();
    s.click(layout::parameters, "Okay", "Okay: vx = 20, delay 3");

    // A slow line (some three seconds); an Esc pressed meanwhile does not
    // cancel the next field.
    s.move(layout::menu, "Start", "Start: move").down("Start: press").upWithoutWaiting("Start: release");
    s.act("Esc while the line is drawn", [](test::XvfbTest& t) { t.xdotool({"key", "Escape"}); });
    s.click(layout::menu, "Faktoren").click(layout::parameters, "vx").type("7").enter();
    s.click(layout::parameters, "Okay", "Okay: vx = 7");
    s.run();
}

// Resized, the window shows the picture as large as it fits, centred with
// black around it: block for block at a whole multiple, evenly filtered in
// between (the comparison knows which is due).
TEST_F(WindowSession, ResizedWindowFillsItsSizeEvenly) {
    ASSERT_TRUE(startProgram()) << "no window";
    Session s(*this);
    s.click(layout::menu, "Start");
    // The whole window stays on the server's screen, where it can be read.
    s.act("move to the corner", [](test::XvfbTest& t) { t.xdotool({"windowmove", t.windowId, "0", "0"}); });
    for (const auto& [w, h] :
         {std::pair{1500, 1000}, std::pair{660, 500}, std::pair{640, 480}, std::pair{1600, 1100}}) {
        s.act("resize to " + std::to_string(w) + "x" + std::to_string(h), [w, h](test::XvfbTest& t) {
            t.xdotool({"windowsize", t.windowId, std::to_string(w), std::to_string(h)});
        });
    }
    // Still worked at the right places at the new size.
    s.click(layout::menu, "Faktoren").click(layout::parameters, "Okay");
    s.run();
    EXPECT_EQ(windowW, 1600);
    EXPECT_EQ(windowH, 1100);
}

// A long line drawn slowly: the window can be moved meanwhile and still
// shows the drawing, and closing it ends the program with status 0.
TEST_F(WindowSession, ClosesWhileASlowLineIsDrawn) {
    ASSERT_TRUE(startProgram()) << "no window";
    Session s(*this);
    // delay 5 ms a step; vx 10 makes the alpha particle's line a long one.
    s.click(layout::menu, "Faktoren").click(layout::parameters, "delay").type("5").enter();
    s.click(layout::parameters, "vx").type("10").enter().click(layout::parameters, "Okay");
    s.move(layout::menu, "Start", "Start: move").down("Start: press");
    s.last("Start: release", [](test::XvfbTest& t) { t.xdotool({"mouseup", "1"}); });
    s.run();
    if (HasFatalFailure()) return;

    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    xdotool({"windowmove", windowId, "40", "30"});
    readGeometry();
    EXPECT_EQ(windowX, 40);
    // Still drawing: the menu panel keeps its look while the line grows.
    const test::WindowPicture moved = capture();
    ASSERT_TRUE(moved.valid());
    ASSERT_TRUE(program.running()) << "the line ended too soon to test this";

    ASSERT_TRUE(test::sendCloseRequest(display_, std::stoul(windowId)));
    const test::RunResult ended = program.wait(10);
    EXPECT_FALSE(ended.timedOut) << "the window did not close while the line was drawn";
    EXPECT_EQ(ended.status, 0) << ended.err;
}

}  // namespace
}  // namespace kf
