#pragma once
// The window backend: the surface in an SDL2 window, the mouse and the
// keyboard from SDL's events.
#include <array>
#include <chrono>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "backends/sdl/frame_pacing.h"
#include "platform/deadline_clock.h"
#include "platform/platform.h"
#include "platform/window_geometry.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;
union SDL_Event;

namespace kf {

// Owning pointers for SDL's objects, each freed with its destroy function.
struct SdlDestroy {
    void operator()(SDL_Window* window) const;
    void operator()(SDL_Renderer* renderer) const;
    void operator()(SDL_Texture* texture) const;
    void operator()(SDL_Surface* surface) const;
};
template <class T>
using SdlOwned = std::unique_ptr<T, SdlDestroy>;

class SdlPlatform : public Platform {
public:
    SdlPlatform();
    ~SdlPlatform() override;

    int openDisplay() override;
    void closeDisplay() override;
    bool keyPressed() override;
    std::uint8_t readKey() override;
    void clearConsole() override;
    void writeLine(const Text& line) override;
    void delayMs(unsigned milliseconds) override;
    void progress() override;

private:
    using Clock = std::chrono::steady_clock;

    void mouseRead();
    void startReadingKeys();
    bool pumpEvents(bool stopAfterButton = false);
    bool waitForEvent(int timeoutMs);
    void handleEvent(const SDL_Event& event);
    void handAt(int windowX, int windowY);
    void followProgramPointer();
    void toggleFullScreen();
    window::Rect picture(double& toDrawableX, double& toDrawableY) const;
    SDL_Texture* enlargedPicture(int scale);
    void uploadChanges();
    void present();
    void presentIfDue();
    void showNotice();

    // Declared in the order they are made, so that they are freed backwards.
    SdlOwned<SDL_Window> window_;
    SdlOwned<SDL_Renderer> renderer_;
    SdlOwned<SDL_Texture> texture_;   // the 640x480 picture
    SdlOwned<SDL_Texture> enlarged_;  // the same at a whole multiple, to be scaled down smoothly
    int enlargedScale_ = 0;
    // The part of the picture, in screen pixels, that changed since the
    // enlarged picture was last drawn; all of it when that one is new or
    // lost its content.
    window::Rect enlargedStale_{};
    bool videoStarted_ = false;
    bool fullScreen_ = false;
    bool redraw_ = false;                 // the window lost its content (exposed, resized)
    ComposedFrom shown_;                  // what the picture in the window was made from
    bool textureStale_ = true;            // the texture's content is unknown: upload all of it
    std::vector<std::uint8_t> composed_;  // what the texture holds
    std::vector<std::uint8_t> next_;      // the picture about to replace it
    std::vector<std::uint32_t> pixels_;
    FramePacing pacing_;
    std::string notice_;       // KERNFLUG_NOTICE, shown once the program waits for the user
    std::string noticeTitle_;  // KERNFLUG_NOTICE_TITLE, the box's
    bool frameLog_ = false;    // KF_FRAME_LOG: each present to stderr
    Clock::time_point opened_{};
    std::deque<std::uint8_t> keys_;
    // True from the program's first key call (readKey, keyPressed) until it
    // reads the mouse, waits or draws on: keys typed at any other time were
    // not meant for it and are dropped.
    bool readingKeys_ = false;
    // Where the hand puts the pointer, in screen pixels, before the
    // driver's range confines it.
    int handX_ = 0, handY_ = 0;
    DeadlineClock clock_;
};

}  // namespace kf
