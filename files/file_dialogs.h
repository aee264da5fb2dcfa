#pragma once
// "Datei": the load-or-save question, the slot chooser, saving and loading
// a slot, and the error boxes.
#include <vector>

namespace kf {

struct App;

enum class SlotDirection { load, save };

void showFileDialog(App& app);
void showSlotChooser(App& app, SlotDirection direction);
void saveSlot(App& app, int slot);
void loadSlot(App& app, int slot);
void showLoadError(App& app);

struct LineRecord;
// What a load does with the records it has read: the drawing area cleared,
// the nucleus from the first record, every record replayed in its place.
void replayRecords(App& app, const std::vector<LineRecord>& records);

}  // namespace kf
