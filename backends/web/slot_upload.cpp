// The page's upload takes a file into a slot only when the program's own
// load would take it, so the check is the load's.
#include <emscripten.h>

#include "platform/file_system.h"
#include "shell/startup.h"

// The page puts the uploaded bytes here before it asks.
static const char* const uploadPath = "/tmp/kf-upload";

// 0 when loading the file would succeed, 1 when the loader refuses it as
// damaged, 2 when it cannot be opened or read, 3 when it is empty: the
// loader would take that as no line at all, but the program never saves an
// empty slot, so such a file is a mistake (a failed download, a wrong file)
// and must not replace the lines the slot has.
extern "C" EMSCRIPTEN_KEEPALIVE int kf_check_slot_file_at_upload() {
    kf::FileSystem& files = kf::hostFileSystem();
    if (const int fd = files.openReadOnly(uploadPath); fd >= 0) {
        const long size = files.size(fd);
        files.close(fd);
        if (size == 0) return 3;
    }
    switch (kf::checkSlotFile(files, uploadPath)) {
        case kf::SlotFileCheck::loadable: return 0;
        case kf::SlotFileCheck::damaged: return 1;
        case kf::SlotFileCheck::unreadable: break;
    }
    return 2;
}
