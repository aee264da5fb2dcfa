#pragma once
// "Datei": the load-or-save question, the slot chooser, saving and loading
// a slot, and the error boxes.
namespace kf {

struct App;

enum class SlotDirection { load, save };

void showFileDialog(App& app);
void showSlotChooser(App& app, SlotDirection direction);
void saveSlot(App& app, int slot);
void loadSlot(App& app, int slot);
void showLoadError(App& app);

}  // namespace kf
