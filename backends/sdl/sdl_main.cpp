#define SDL_MAIN_HANDLED
#include <SDL.h>

#include <cstdlib>
#include <iostream>

#include "backends/sdl/sdl_platform.h"
#include "platform/program_exit.h"
#include "shell/startup.h"

int main(int, char**) {
    SDL_SetMainReady();
    int code = 0;
    {
        kf::SdlPlatform platform;
        // The desktop's language, as every other program there takes it.
        const kf::Language language =
            kf::languageFromEnvironment([](const char* name) -> const char* { return std::getenv(name); });
        try {
            code = kf::runKernflug(platform, language);
        } catch (const kf::ProgramExit& exit) {
            code = exit.code;
        }
    }
    SDL_Quit();
    std::cout << std::flush;
    // The process status is the low byte: -3 becomes 253, as on DOS.
    return code & 0xFF;
}
