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
    openDialog(app, layout::fileError);
    const int x = midpoint(170, 371);
    const Text& label = app.buttons[app.selectedButton].label;
    const Text shown = tr(app, message, {label});
    g.outTextXY(x, 66, tr(app, headline));
    g.outTextXY(x, 80, textRow(shown, 0));
    g.outTextXY(x, 94, textRow(shown, 1));
    g.setTextJustify(leftText, topText);
    placeButtons(app, layout::fileError);
    mouseShow(app);
    waitForButton(app, layout::okayButton, layout::okayButton);
    app.dialog.savedPointer = app.dialog.outerSavedPointer;
    closeDialog(app, layout::fileError);
}

}  // namespace

void showFileDialog(App& app) {
    Surface& g = app.gfx;
    openDialog(app, layout::file);
    const int x = midpoint(170, 371);
    // The question's rows stand above and below the buttons that finish it.
    const Text question = tr(app, "Wollen Sie eine Datei...\noder doch wieder zurück?");
    const Text warning = tr(app, "(SICHERN kann vorhandene\nDateien überschreiben!)");
    g.outTextXY(x, 66, textRow(question, 0));
    g.outTextXY(x, 107, textRow(question, 1));
    g.outTextXY(x, 121, textRow(warning, 0));
    g.outTextXY(x, 135, textRow(warning, 1));
    placeButtons(app, layout::file);
    app.dialog.outerSavedPointer = app.dialog.savedPointer;
    mouseShow(app);
    waitForButton(app, layout::file.firstId(), layout::file.lastId());
    const int choice = app.selectedButton;
    closeDialog(app, layout::file);
    if (choice == layout::fileButton::load) showSlotChooser(app, SlotDirection::load);
    if (choice == layout::fileButton::save) showSlotChooser(app, SlotDirection::save);
}

void showSlotChooser(App& app, SlotDirection direction) {
    Surface& g = app.gfx;
    static_assert(layout::slotRows == slotCount);
    openDialog(app, layout::slots);
    g.outTextXY(midpoint(170, 417), 66, tr(app, "Wählen Sie eine Datei aus..."));
    for (int i = 1; i <= slotCount; ++i) {
        g.setTextJustify(centreText, topText);
        const bool used = fileExists(slotFileName(app.currentDirectory, i));
        g.outTextXY(midpoint(265, 417), 25 * i + 66, tr(app, used ? "Datei belegt" : "unbenutzt"));
    }
    placeButtons(app, layout::slots);
    app.dialog.savedPointer = app.dialog.outerSavedPointer;
    mouseShow(app);
    waitForButton(app, layout::slots.firstId(), layout::slots.lastId());
    closeDialog(app, layout::slots);
    if (app.selectedButton == layout::slotButton::back) return;
    const int slot = app.selectedButton - layout::slotButton::back;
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
