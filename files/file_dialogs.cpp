#include "files/file_dialogs.h"

#include "core/app.h"
#include "files/file_announcements.h"
#include "files/file_exists.h"
#include "files/slot_format.h"
#include "files/slot_io.h"
#include "sim/line_command.h"
#include "sim/scene.h"
#include "ui/buttons.h"
#include "ui/dialog.h"
#include "ui/main_screen.h"
#include "ui/mouse.h"

namespace kf {

namespace {

// The error boxes share one look: the slot's label in the title and in the
// message's first row, "Okay" to close, and the pointer back at the "Datei"
// button.
void showFileError(App& app, const char* headline, const char* message) {
    Surface& g = app.gfx;
    openDialog(app, 170, 40, 374, 134);
    const int x = midpoint(170, 371);
    const Text& label = app.buttons[app.selectedButton].label;
    const Text shown = tr(app, message, {label});
    g.outTextXY(x, 66, tr(app, headline));
    g.outTextXY(x, 80, textRow(shown, 0));
    g.outTextXY(x, 94, textRow(shown, 1));
    g.setTextJustify(leftText, topText);
    defineButton(app, 9, tr(app, "Okay"), 0, 233, 107, 307, 126);
    drawButton(app, 9);
    mouseShow(app);
    waitForButton(app, 9, 9);
    app.dialog.savedPointer = app.dialog.outerSavedPointer;
    closeDialog(app, 170, 40);
}

}  // namespace

void showFileDialog(App& app) {
    Surface& g = app.gfx;
    openDialog(app, 170, 40, 374, 178);
    const int x = midpoint(170, 371);
    // The question's rows stand above and below the buttons that finish it.
    const Text question = tr(app, "Wollen Sie eine Datei...\noder doch wieder zurück?");
    const Text warning = tr(app, "(SICHERN kann vorhandene\nDateien überschreiben!)");
    g.outTextXY(x, 66, textRow(question, 0));
    g.outTextXY(x, 107, textRow(question, 1));
    g.outTextXY(x, 121, textRow(warning, 0));
    g.outTextXY(x, 135, textRow(warning, 1));
    const int m = midpoint(170, 374);
    defineButton(app, 10, tr(app, "Zurück"), 0, m - 37, 151, m + 37, 170);
    defineButton(app, 11, tr(app, "Laden"), 0, 178, 80, 252, 99);
    defineButton(app, 12, tr(app, "Sichern"), 0, 289, 80, 363, 99);
    for (int id = 10; id <= 12; ++id) drawButton(app, id);
    app.dialog.outerSavedPointer = app.dialog.savedPointer;
    mouseShow(app);
    waitForButton(app, 10, 12);
    const int choice = app.selectedButton;
    closeDialog(app, 170, 40);
    if (choice == 11) showSlotChooser(app, SlotDirection::load);
    if (choice == 12) showSlotChooser(app, SlotDirection::save);
}

void showSlotChooser(App& app, SlotDirection direction) {
    Surface& g = app.gfx;
    openDialog(app, 170, 40, 420, 340);
    g.outTextXY(midpoint(170, 417), 66, tr(app, "Wählen Sie eine Datei aus..."));
    for (int i = 1; i <= slotCount; ++i) {
        g.setTextJustify(centreText, topText);
        const bool used = fileExists(slotFileName(app.currentDirectory, i));
        g.outTextXY(midpoint(265, 417), 25 * i + 66, tr(app, used ? "Datei belegt" : "unbenutzt"));
    }
    const int m = midpoint(170, 417);
    defineButton(app, 9, tr(app, "Zurück"), 0, m - 37, 313, m + 37, 332);
    for (int k = 1; k <= slotCount; ++k)
        defineButton(app, 9 + k, tr(app, "Datei %s", {Text(1, static_cast<char>('0' + k))}), 0, 178, 25 * k + 59, 252,
                     25 * k + 78);
    for (int id = 9; id <= 18; ++id) drawButton(app, id);
    app.dialog.savedPointer = app.dialog.outerSavedPointer;
    mouseShow(app);
    waitForButton(app, 9, 18);
    closeDialog(app, 170, 40);
    if (app.selectedButton == 9) return;
    const int slot = app.selectedButton - 9;
    if (direction == SlotDirection::save)
        saveSlot(app, slot);
    else
        loadSlot(app, slot);
}

// The new content goes to a temporary file that replaces the slot file only
// when it is complete; a failure leaves the old file, the drawing and the
// state as they were and says so.
void saveSlot(App& app, int slot) {
    const SaveResult result =
        saveSlotFile(app.platform.files(), slotFileName(app.currentDirectory, slot), recordsToSave(app.sim));
    announceSave(app, slot, result.ok());
    if (!result.ok()) showFileError(app, "!Fehler beim Sichern!", "Die %s konnte\nnicht gesichert werden!");
}

void loadSlot(App& app, int slot) {
    const LoadResult result = loadSlotFile(app.platform.files(), slotFileName(app.currentDirectory, slot));
    announceLoad(app, slot, result.status, result.records.size());
    if (result.status == LoadStatus::notOpened) {
        showLoadError(app);
        return;
    }
    // Checked before anything changes: a damaged file leaves the drawing.
    if (result.status == LoadStatus::damaged) {
        showFileError(app, "!Fehler beim Laden!", "Die %s ist\nleider beschädigt!");
        return;
    }

    replayRecords(app, result.records);
    drawStatusPanel(app);

    if (result.status == LoadStatus::readError)
        showFileError(app, "!Fehler beim Laden!", "Die %s konnte\nnicht gelesen werden!");
}

void replayRecords(App& app, const std::vector<LineRecord>& records) {
    SimulationState& s = app.sim;
    restartLineTable(s);
    s.delay = 0;
    s.nucleus = nucleusOfFile(s.nucleus, records.empty() ? s.lines[1].z : records.front().z);
    clearDrawingArea(app);
    drawScene(app);

    int count = 0;
    for (const LineRecord& record : records) {
        ++count;
        s.lines[count] = record;
        s.chargeFactor = record.chargeFactor;
        s.particle = particleForChargeFactor(s.chargeFactor);
        replayLine(app, count);
    }
    // A full table is a ring that has wrapped, as after the 50th line drawn,
    // so that saving it again writes all 50 records. (Also when its last
    // record was empty and so left nextLine and the flag alone.)
    s.nextLine = static_cast<std::uint8_t>(count + 1 > lineSlots ? 1 : count + 1);
    s.linesWrapped = count >= lineSlots;
}

void showLoadError(App& app) { showFileError(app, "!Fehler beim Laden!", "Die %s konnte\nnicht gefunden werden!"); }

}  // namespace kf
