#include "shell/graphics_startup.h"

#include <cstdlib>
#include <string>

#include "core/app.h"
#include "files/file_exists.h"
#include "platform/graph.h"
#include "platform/program_exit.h"
#include "ui/buttons.h"
#include "ui/mouse.h"

namespace kf {

// clang-format off
const std::uint16_t mouseCursorShape[32] = {
    // screen mask
    0xF81F, 0xE007, 0xC003, 0x8001, 0x8001, 0x0000, 0x0000, 0x0000,
    0x0000, 0x0000, 0x0000, 0x8001, 0x8001, 0xC003, 0xE007, 0xF81F,
    // cursor mask
    0x0000, 0x07E0, 0x07E0, 0x03C0, 0x03C0, 0x0180, 0x0180, 0x0240,
    0x7E7E, 0x7C3E, 0x7C3E, 0x381C, 0x381C, 0x1008, 0x0000, 0x0000,
};
// clang-format on

namespace {

const char* const graphErrorMessages[14] = {
    "    - Der Grafiktreiber \"*.BGI\" wurde nicht geladen!",
    "    - Es ist kein grafikfähiger Adapter vorhanden!",
    "    - Die Grafiktreiber-Datei konnte nicht gefunden werden!",
    "    - Das Grafiktreiber-Programm ist leider defekt!",
    "    - Es ist nicht genug Platz im Hauptspeicher für den Grafiktreiber vorhanden!",
    "    - Es ist nicht genug Speicher vorhanden!",
    "    - Es ist nicht genug Speicher für die Anweisung \"FloodFill\" vorhanden!",
    "    - Die Schrift-Datei \"*.CHR\" konnte nicht gefunden werden!",
    "    - Es ist nicht genug Platz im Speicher für die Schrift vorhanden!",
    "    - Der angegebene Grafikmodus wird nicht vom Treiber unterstützt!",
    "    - Ein nicht näher klassifizierbarer Fehler ist aufgetreten!",
    "    - Ein Ein- oder Ausgabefehler ist beim Laden von Dateien aufgetreten!",
    "    - Die angegebene Schrift-Datei ist leider ungültig!",
    "    - Die Kennziffer für den Zeichensatz ist nicht definiert worden!",
};

// Paths on this platform are long: the directory is kept whole, and a
// separator is added unless it already ends in one (the root "/").
std::string inDirectory(const std::string& directory, const std::string& name) {
    if (!directory.empty() && directory.back() == '/') return directory + name;
    return directory + "/" + name;
}

}  // namespace

void waitForKey(App& app) {
    while (app.platform.keyPressed()) app.platform.readKey();
    app.platform.readKey();
}

std::uint8_t startGraphics(App& app) {
    Platform& platform = app.platform;
    Surface& g = app.gfx;

    app.currentDirectory = platform.currentDirectory();
    const std::string driverPattern = inDirectory(app.currentDirectory, "*.BGI");

    if (!fileExists(driverPattern)) {
        platform.clearConsole();
        platform.writeLine(
            tr(app, "Konnte Grafiktreiber im aktuellen Pfad \"%s\" nicht finden!", {cp437(app.currentDirectory)}));
        endProgram(0);
    }

    int driver = 0;
    int mode = 0;
    const int code = initGraph(platform, driver, mode, app.currentDirectory);
    if (code != 0) {
        closeGraph(platform);
        platform.clearConsole();
        const int magnitude = std::abs(code);
        platform.writeLine(
            tr(app, "ACHTUNG! Es ist der Grafikfehler Nr. %s aufgetreten:", {std::to_string(magnitude)}));
        if (magnitude >= 1 && magnitude <= 14) platform.writeLine(tr(app, graphErrorMessages[magnitude - 1]));
        endProgram(code);
    }

    app.maxX = g.getMaxX();
    app.maxY = g.getMaxY();

    if (mouseReset(app) != 0) {
        mouseSetCursor(app, 8, 8, mouseCursorShape);
        mouseSetXRange(app, 0, static_cast<std::uint16_t>(app.maxX - 2));
        mouseSetYRange(app, 0, static_cast<std::uint16_t>(app.maxY - 2));
        mouseSetPosition(app, 83, 60);
        return 1;
    }

    g.setTextStyle(0, 0, 1);
    g.setTextJustify(centreText, vCentreText);
    const int x = midpoint(0, app.maxX);
    g.outTextXY(x, 30, tr(app, "Leider ist keine Maus vorhanden."));
    g.outTextXY(x, 70, tr(app, "Sie können das Programm nur mit einer Maus benützen!"));
    g.outTextXY(x, 110, tr(app, "Zum Beenden beliebige Taste drücken!"));
    waitForKey(app);
    g.clearDevice();
    return 0;
}

}  // namespace kf
