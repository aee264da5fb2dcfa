// The page's evaluation view calls in here: one ClassFiles per view, made
// and ended by the page, every answer a JSON text the page frees.
#include <emscripten.h>

#include <cstdlib>
#include <cstring>

#include "backends/web/web_platform.h"
#include "files/slot_format.h"
#include "tools/auswertung/page_view.h"

namespace {

char* handedOver(const std::string& json) {
    char* copy = static_cast<char*>(std::malloc(json.size() + 1));
    if (copy) std::memcpy(copy, json.c_str(), json.size() + 1);
    return copy;
}

}  // namespace

extern "C" {

// language: the page's, as a name like "en"; German for one without a catalogue.
EMSCRIPTEN_KEEPALIVE kf::ClassFiles* kfa_create(const char* language) {
    return new kf::ClassFiles({kf::languageNamed(language).value_or(kf::Language::german)});
}

EMSCRIPTEN_KEEPALIVE void kfa_destroy(kf::ClassFiles* files) { delete files; }

// bytes holds the beginning of a file of fileSize bytes.
EMSCRIPTEN_KEEPALIVE char* kfa_add_file(kf::ClassFiles* files, const char* name, const std::uint8_t* bytes, int length,
                                        double fileSize) {
    return handedOver(
        files->addFile(name, {bytes, static_cast<std::size_t>(length)}, static_cast<std::size_t>(fileSize)));
}

EMSCRIPTEN_KEEPALIVE double kfa_bytes_to_read(double fileSize) {
    return static_cast<double>(kf::ClassFiles::bytesToRead(static_cast<std::size_t>(fileSize)));
}

// Where the program keeps its slot files in the browser's storage.
EMSCRIPTEN_KEEPALIVE const char* kfa_storage_folder() { return kf::web::storageFolder; }

// The slot a stored file's name belongs to (1 to 9), or 0 for any other file.
EMSCRIPTEN_KEEPALIVE int kfa_slot_of_name(const char* name) {
    for (int slot = 1; slot <= kf::slotCount; ++slot)
        if (kf::slotFileName("", slot) == name) return slot;
    return 0;
}

EMSCRIPTEN_KEEPALIVE void kfa_remove_file(kf::ClassFiles* files, int id) { files->removeFile(id); }

EMSCRIPTEN_KEEPALIVE char* kfa_geiger_marsden(kf::ClassFiles* files, int silver) {
    return handedOver(files->geigerMarsden(silver ? kf::Foil::silver : kf::Foil::gold));
}

EMSCRIPTEN_KEEPALIVE char* kfa_table_ii(kf::ClassFiles* files) { return handedOver(files->tableII()); }

EMSCRIPTEN_KEEPALIVE char* kfa_all_files_csv(kf::ClassFiles* files) { return handedOver(files->allFilesCsv()); }
}
