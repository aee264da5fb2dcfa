#pragma once
// What a screen reader is told when a save or a load is done or failed:
// the boxes the program shows say it only to those who see them.
#include "files/slot_io.h"

namespace kf {

struct App;

void announceSave(App& app, int slot, bool ok);
void announceLoad(App& app, int slot, LoadStatus status, std::size_t lines);

}  // namespace kf
