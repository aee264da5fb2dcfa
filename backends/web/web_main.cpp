#include <emscripten.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

#include "backends/web/web_platform.h"
#include "platform/program_exit.h"
#include "shell/startup.h"

// Mounts the browser's storage at the folder and reads what it holds; puts
// the driver file there. 0 when the storage could be read, -1 when the
// browser refused it (the program then runs on files that last only as long
// as the page).
EM_JS(int, kf_open_storage, (const char* folder),
      { return Asyncify.handleSleep(function(wakeUp) { Module.kf.openStorage(UTF8ToString(folder), wakeUp); }); });

EM_JS(void, kf_program_ended, (int code), { Module.kf.programEnded(code); });

// The language of the program's texts, the one the page chose for its bar
// (page.js): its code, at most size - 1 ASCII characters, into `out`.
EM_JS(void, kf_page_language, (char* out, int size), {
    var code = String(Module.kfLanguage || "").slice(0, size - 1);
    for (var i = 0; i < code.length; ++i) HEAPU8[out + i] = code.charCodeAt(i) & 127;
    HEAPU8[out + code.length] = 0;
});

int main() {
    // Emscripten starts with a umask that takes every permission away, so a
    // new slot file would be unreadable, even after a reload. Start the
    // way a login shell does.
    umask(022);
    kf_open_storage(kf::web::storageFolder);
    if (chdir(kf::web::storageFolder) != 0) std::perror("kernflug: chdir");
    kf::web::StorageFileSystem files;
    int code = 0;
    {
        kf::web::WebPlatform platform;
        platform.setFiles(files);
        try {
            char asked[16];
            kf_page_language(asked, sizeof asked);
            // Any language without a catalogue is German.
            const kf::Language language = kf::languageNamed(asked).value_or(kf::Language::german);
            code = kf::runKernflug(platform, language);
        } catch (const kf::ProgramExit& exit) {
            code = exit.code;
        }
        platform.closeDisplay();
        // Nothing of the screen is left to press or read.
        platform.describeScreen(kf::ScreenDescription{});
    }
    kf_program_ended(code & 0xFF);
    return code & 0xFF;
}
