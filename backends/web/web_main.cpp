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
            code = kf::runKernflug(platform);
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
