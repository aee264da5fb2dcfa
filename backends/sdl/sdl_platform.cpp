#include "backends/sdl/sdl_platform.h"

#include <SDL.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string_view>
#include <thread>

#include "backends/sdl/window_icon.h"
#include "platform/program_exit.h"

namespace kf {

namespace {

// A wait that only an event ends: nothing in the program changes while it
// waits for input, so there is no reason to wake up and look.
constexpr int untilEvent = -1;
// A range edge this close to the picture's edge is the whole screen's: the
// hand may pass it and leave the window.
constexpr int edgeMargin = 4;
constexpr std::size_t screenBytes = static_cast<std::size_t>(screenWidth) * screenHeight;
constexpr window::Rect wholeScreen{0, 0, screenWidth, screenHeight};
// The window's class, as the desktop entry's StartupWMClass names it: the
// desktop shows the window under the menu entry's name and icon.
constexpr const char* windowClass = "de.kernflug.Kernflug";

// Without a display SDL falls back to drivers that show nothing, and the
// program would wait for a click that can never come. Asked for by name,
// they are what the user wants.
bool invisibleDriver() {
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    if (asked && *asked) return false;
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver && (std::string_view(driver) == "offscreen" || std::string_view(driver) == "dummy");
}

// The smallest rectangle holding every pixel in which the two pictures
// differ; empty (w 0) when they are the same.
window::Rect changedArea(const std::vector<std::uint8_t>& before, const std::vector<std::uint8_t>& after) {
    int top = -1, bottom = -1, left = screenWidth, right = -1;
    for (int y = 0; y < screenHeight; ++y) {
        const std::uint8_t* a = before.data() + static_cast<std::size_t>(y) * screenWidth;
        const std::uint8_t* b = after.data() + static_cast<std::size_t>(y) * screenWidth;
        if (std::equal(a, a + screenWidth, b)) continue;
        if (top < 0) top = y;
        bottom = y;
        int x = 0;
        while (a[x] == b[x]) ++x;
        left = std::min(left, x);
        x = screenWidth - 1;
        while (a[x] == b[x]) --x;
        right = std::max(right, x);
    }
    if (top < 0) return {};
    return {left, top, right - left + 1, bottom - top + 1};
}

window::Rect unite(const window::Rect& a, const window::Rect& b) {
    if (a.w <= 0 || a.h <= 0) return b;
    if (b.w <= 0 || b.h <= 0) return a;
    const int left = std::min(a.x, b.x), top = std::min(a.y, b.y);
    const int right = std::max(a.x + a.w, b.x + b.w), bottom = std::max(a.y + a.h, b.y + b.h);
    return {left, top, right - left, bottom - top};
}

// SDL's message box breaks no lines: each paragraph is broken at spaces
// into lines of about `width` bytes (a long path stays whole).
std::string wrapped(const std::string& text, std::size_t width) {
    std::string out;
    std::size_t lineStart = 0, lastSpace = std::string::npos;
    for (char c : text) {
        if (c == '\n') {
            out += c;
            lineStart = out.size();
            lastSpace = std::string::npos;
            continue;
        }
        if (c == ' ') lastSpace = out.size();
        out += c;
        if (out.size() - lineStart > width && lastSpace != std::string::npos) {
            out[lastSpace] = '\n';
            lineStart = lastSpace + 1;
            lastSpace = std::string::npos;
        }
    }
    return out;
}

// In Hz, 0 where the display does not say.
int refreshRate(SDL_Window* window) {
    SDL_DisplayMode mode;
    return SDL_GetWindowDisplayMode(window, &mode) == 0 ? mode.refresh_rate : 0;
}

// For window managers that show the window's own icon rather than the
// menu entry's.
void setWindowIcon(SDL_Window* window) {
    SdlOwned<SDL_Surface> icon(
        SDL_CreateRGBSurfaceWithFormat(0, windowIconSize, windowIconSize, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!icon) return;
    for (int y = 0; y < windowIconSize; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(icon->pixels) + y * icon->pitch);
        for (int x = 0; x < windowIconSize; ++x)
            row[x] = 0xFF000000u | palette[windowIcon[y * windowIconSize + x] & 0x0F];
    }
    SDL_SetWindowIcon(window, icon.get());
}

int mouseButtonNumber(std::uint8_t sdlButton) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT: return 0;
        case SDL_BUTTON_RIGHT: return 1;
        case SDL_BUTTON_MIDDLE: return 2;
        default: return -1;
    }
}

}  // namespace

void SdlDestroy::operator()(SDL_Window* window) const { SDL_DestroyWindow(window); }
void SdlDestroy::operator()(SDL_Renderer* renderer) const { SDL_DestroyRenderer(renderer); }
void SdlDestroy::operator()(SDL_Texture* texture) const { SDL_DestroyTexture(texture); }
void SdlDestroy::operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }

SdlPlatform::SdlPlatform() : composed_(screenBytes), next_(screenBytes), pixels_(screenBytes) {
    mouse().beforeRead = [this] { mouseRead(); };
}

SdlPlatform::~SdlPlatform() { closeDisplay(); }

int SdlPlatform::openDisplay() {
    if (window_) return 0;
    // The first click into the window is a click, as on a screen of its own.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    // SDL 2 takes the class from the environment only (else from the
    // program's file name); one the user set is left as it is.
    setenv("SDL_VIDEO_X11_WMCLASS", windowClass, 0);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "kernflug: %s\n", SDL_GetError());
        return -2;
    }
    videoStarted_ = true;
    if (invisibleDriver()) {
        std::fprintf(stderr, "kernflug: no display to show the window on (SDL found only its \"%s\" driver)\n",
                     SDL_GetCurrentVideoDriver());
        closeDisplay();
        return -2;
    }

    int scale = 1;
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0) scale = window::initialScale(usable.w, usable.h);
    window_.reset(SDL_CreateWindow("Kernflug", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   window::pictureWidth * scale, window::pictureHeight * scale,
                                   SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI));
    if (window_) {
        setWindowIcon(window_.get());
        SDL_SetWindowMinimumSize(window_.get(), window::pictureWidth / 2, window::pictureHeight / 2);
        renderer_.reset(SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_ACCELERATED));
        if (!renderer_) renderer_.reset(SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_SOFTWARE));
    }
    if (renderer_)
        texture_.reset(SDL_CreateTexture(renderer_.get(), SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                         screenWidth, screenHeight));
    if (texture_) SDL_SetTextureScaleMode(texture_.get(), SDL_ScaleModeNearest);
    if (!texture_) {
        std::fprintf(stderr, "kernflug: %s\n", SDL_GetError());
        closeDisplay();
        return -2;
    }

    // For measuring the frame rate: one line on stderr per picture shown.
    const char* frameLog = std::getenv("KF_FRAME_LOG");
    frameLog_ = frameLog && *frameLog && std::string_view(frameLog) != "0";
    opened_ = Clock::now();
    const char* notice = std::getenv("KERNFLUG_NOTICE");
    notice_ = notice ? notice : "";
    // The box's title comes with the notice, in the launcher's language.
    const char* title = std::getenv("KERNFLUG_NOTICE_TITLE");
    noticeTitle_ = title && *title ? title : "Kernflug";
    pacing_.setRefreshRate(refreshRate(window_.get()));

    SDL_ShowCursor(SDL_DISABLE);
    SDL_StartTextInput();
    handX_ = mouse().x();
    handY_ = mouse().y();
    shown_ = ComposedFrom{};
    textureStale_ = true;
    redraw_ = true;
    present();
    return 0;
}

void SdlPlatform::closeDisplay() {
    enlarged_.reset();
    enlargedScale_ = 0;
    enlargedStale_ = {};
    texture_.reset();
    renderer_.reset();
    window_.reset();
    fullScreen_ = false;
    keys_.clear();
    readingKeys_ = false;
    if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    videoStarted_ = false;
}

// The program reads keys only in its number field and in the wait for any
// key, and each of them calls nothing but the keyboard until it is done.
// Whatever was typed before the first key call (on the main screen, in a
// dialog, during a slow line) is dropped here, and so are keys left over
// from the last time.
void SdlPlatform::startReadingKeys() {
    if (readingKeys_) return;
    pumpEvents();
    keys_.clear();
    readingKeys_ = true;
}

bool SdlPlatform::keyPressed() {
    if (!window_) return false;
    startReadingKeys();
    pumpEvents();
    presentIfDue();
    return !keys_.empty();
}

std::uint8_t SdlPlatform::readKey() {
    if (!window_) {
        // Without a window the keyboard is the terminal's.
        const int c = std::getchar();
        if (c == EOF) return keyEscape;
        return c == '\n' ? std::uint8_t{keyEnter} : static_cast<std::uint8_t>(c);
    }
    startReadingKeys();
    pumpEvents();
    while (keys_.empty()) {
        present();
        showNotice();
        waitForEvent(untilEvent);
        pumpEvents();
    }
    presentIfDue();
    const std::uint8_t key = keys_.front();
    keys_.pop_front();
    return key;
}

void SdlPlatform::clearConsole() {
    if (isatty(STDOUT_FILENO) == 1) std::cout << "\x1b[H\x1b[2J" << std::flush;
}

void SdlPlatform::writeLine(const Text& line) { std::cout << utf8FromCp437(line) << '\n' << std::flush; }

void SdlPlatform::delayMs(unsigned milliseconds) {
    const Clock::time_point deadline = clock_.next(milliseconds);
    readingKeys_ = false;
    if (!window_) {
        std::this_thread::sleep_until(deadline);
        return;
    }
    for (;;) {
        pumpEvents();
        presentIfDue();
        const Clock::time_point now = Clock::now();
        if (now >= deadline) return;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now);
        // Events wake the wait early; under a millisecond only a plain
        // sleep hits the deadline.
        if (left.count() >= 1)
            waitForEvent(static_cast<int>(left.count()));
        else
            std::this_thread::sleep_until(deadline);
    }
}

void SdlPlatform::progress() {
    readingKeys_ = false;
    if (!window_ || !pacing_.due(Clock::now())) return;
    pumpEvents();
    present();
}

// The program polls the mouse in a tight loop. A read that finds nothing
// new shows the picture and sleeps until the next event, so waiting for
// the user costs no processor time. Every loop that reads the mouse waits
// for a change of what it reads, so a read may block until one comes.
void SdlPlatform::mouseRead() {
    readingKeys_ = false;
    if (!window_) return;
    followProgramPointer();
    if (pumpEvents(true)) {
        presentIfDue();
        return;
    }
    present();
    showNotice();
    if (waitForEvent(untilEvent)) return;
    pumpEvents(true);
}

bool SdlPlatform::pumpEvents(bool stopAfterButton) {
    bool any = false;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        any = true;
        handleEvent(event);
        // A press and its release in one read would be lost to a program
        // that looks at the held buttons; the next read gets the release.
        if (stopAfterButton && (event.type == SDL_MOUSEBUTTONDOWN || event.type == SDL_MOUSEBUTTONUP)) break;
    }
    return any;
}

// True when the event that ended the wait was a mouse button. A negative
// timeout waits for the next event however long it takes.
bool SdlPlatform::waitForEvent(int timeoutMs) {
    SDL_Event event;
    const int got = timeoutMs < 0 ? SDL_WaitEvent(&event) : SDL_WaitEventTimeout(&event, timeoutMs);
    if (!got) return false;
    handleEvent(event);
    return event.type == SDL_MOUSEBUTTONDOWN || event.type == SDL_MOUSEBUTTONUP;
}

void SdlPlatform::handleEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT:
            // Closing the window is "Ja" in the quit dialog.
            throw ProgramExit{0};
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_EXPOSED || event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                event.window.event == SDL_WINDOWEVENT_RESTORED || event.window.event == SDL_WINDOWEVENT_SHOWN)
                redraw_ = true;
            if (event.window.event == SDL_WINDOWEVENT_DISPLAY_CHANGED)
                pacing_.setRefreshRate(refreshRate(window_.get()));
            break;
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET:
            // The textures' content may be gone: upload and enlarge it again.
            shown_ = ComposedFrom{};
            textureStale_ = true;
            enlargedStale_ = wholeScreen;
            redraw_ = true;
            break;
        case SDL_MOUSEMOTION:
            if (event.motion.which != SDL_TOUCH_MOUSEID) handAt(event.motion.x, event.motion.y);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            const int button = mouseButtonNumber(event.button.button);
            if (button < 0) break;
            handAt(event.button.x, event.button.y);
            mouse().hostButton(button, event.type == SDL_MOUSEBUTTONDOWN);
            break;
        }
        case SDL_TEXTINPUT: {
            if (!readingKeys_) break;
            const std::string_view text = event.text.text;
            for (std::size_t pos = 0; pos < text.size();) {
                const int code = unicodeToCp437(decodeUtf8(text, pos));
                if (code > 0) keys_.push_back(static_cast<std::uint8_t>(code));
            }
            break;
        }
        case SDL_KEYDOWN: {
            const SDL_Keycode key = event.key.keysym.sym;
            const bool alt = (event.key.keysym.mod & KMOD_ALT) != 0;
            if ((key == SDLK_RETURN || key == SDLK_KP_ENTER) && alt) {
                if (!event.key.repeat) toggleFullScreen();
            } else if (!readingKeys_) {
                break;
            } else if (key == SDLK_RETURN || key == SDLK_KP_ENTER) {
                keys_.push_back(keyEnter);
            } else if (key == SDLK_ESCAPE) {
                keys_.push_back(keyEscape);
            } else if (key == SDLK_BACKSPACE) {
                keys_.push_back(keyBackspace);
            }
            break;
        }
        default: break;
    }
}

// SDL reports window coordinates; the picture is laid out in drawable
// pixels, which differ on high-density displays.
window::Rect SdlPlatform::picture(double& toDrawableX, double& toDrawableY) const {
    int outW = 0, outH = 0, winW = 0, winH = 0;
    SDL_GetRendererOutputSize(renderer_.get(), &outW, &outH);
    SDL_GetWindowSize(window_.get(), &winW, &winH);
    toDrawableX = winW > 0 ? static_cast<double>(outW) / winW : 1.0;
    toDrawableY = winH > 0 ? static_cast<double>(outH) / winH : 1.0;
    return window::pictureRect(outW, outH);
}

void SdlPlatform::handAt(int windowX, int windowY) {
    double fx = 1, fy = 1;
    const window::Rect rect = picture(fx, fy);
    const double px = (windowX + 0.5) * fx;
    const double py = (windowY + 0.5) * fy;
    const window::Point at = window::screenPixelAt(rect, px, py);
    MouseDriver& m = mouse();
    m.hostMove(at.x, at.y);
    handX_ = at.x;
    handY_ = at.y;
    const bool over = window::onPicture(rect, px, py);
    // Our own pointer stands in for the system's over the picture only.
    SDL_ShowCursor(over ? SDL_DISABLE : SDL_ENABLE);

    // Where the range stops the pointer, the system pointer is held at the
    // edge too: otherwise the hand would run on unseen beyond it and have
    // to come all the way back before the pointer moved again. The range of
    // the whole screen ends just short of the picture's edges; there the
    // hand must stay free to leave the window.
    if (!over || SDL_GetMouseFocus() != window_.get()) return;
    const bool heldX = (at.x < m.minX() && m.minX() >= edgeMargin) ||
                       (at.x > m.maxX() && m.maxX() < window::pictureWidth - edgeMargin);
    const bool heldY = (at.y < m.minY() && m.minY() >= edgeMargin) ||
                       (at.y > m.maxY() && m.maxY() < window::pictureHeight - edgeMargin);
    if (!heldX && !heldY) return;
    if (heldX) handX_ = m.x();
    if (heldY) handY_ = m.y();
    const window::Point target = window::pixelCentre(rect, handX_, handY_);
    SDL_WarpMouseInWindow(window_.get(), static_cast<int>(target.x / fx), static_cast<int>(target.y / fy));
}

// The driver's pointer follows the hand, confined to the range. When it
// stands anywhere else the program has put it there (mouseSetPosition), and
// the system pointer is brought along so that the next move of the hand
// starts from where the user sees the pointer.
void SdlPlatform::followProgramPointer() {
    MouseDriver& m = mouse();
    const int expectedX = std::clamp(handX_, m.minX(), m.maxX());
    const int expectedY = std::clamp(handY_, m.minY(), m.maxY());
    if (m.x() == expectedX && m.y() == expectedY) return;
    handX_ = m.x();
    handY_ = m.y();
    // Moves still queued happened before the program's and would undo it.
    SDL_PumpEvents();
    SDL_FlushEvent(SDL_MOUSEMOTION);
    if (SDL_GetMouseFocus() != window_.get()) return;
    double fx = 1, fy = 1;
    const window::Rect rect = picture(fx, fy);
    const window::Point target = window::pixelCentre(rect, handX_, handY_);
    SDL_WarpMouseInWindow(window_.get(), static_cast<int>(target.x / fx), static_cast<int>(target.y / fy));
}

void SdlPlatform::toggleFullScreen() {
    fullScreen_ = !fullScreen_;
    SDL_SetWindowFullscreen(window_.get(), fullScreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    redraw_ = true;
}

// Only the part of the picture that changed goes to the texture: while a
// line is drawn that is a few pixels a frame.
void SdlPlatform::uploadChanges() {
    const ComposedFrom now = composedFrom(surface(), mouse());
    if (now == shown_) return;
    composeScreen(surface(), mouse(), next_.data());
    const window::Rect changed = textureStale_ ? wholeScreen : changedArea(composed_, next_);
    shown_ = now;
    textureStale_ = false;
    if (changed.w <= 0) return;
    for (int y = changed.y; y < changed.y + changed.h; ++y)
        for (int x = changed.x; x < changed.x + changed.w; ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * screenWidth + x;
            pixels_[i] = 0xFF000000u | palette[next_[i] & 0x0F];
        }
    const SDL_Rect area{changed.x, changed.y, changed.w, changed.h};
    SDL_UpdateTexture(texture_.get(), &area, &pixels_[static_cast<std::size_t>(changed.y) * screenWidth + changed.x],
                      screenWidth * 4);
    std::swap(composed_, next_);
    enlargedStale_ = unite(enlargedStale_, changed);
    redraw_ = true;
}

void SdlPlatform::present() {
    if (!renderer_) return;
    const Clock::time_point start = Clock::now();
    uploadChanges();
    if (!redraw_) return;
    double fx = 1, fy = 1;
    const window::Rect rect = picture(fx, fy);
    const SDL_Rect target{rect.x, rect.y, rect.w, rect.h};
    SDL_Texture* source = texture_.get();
    if (window::wholeScale(rect) == 0)
        if (SDL_Texture* enlarged = enlargedPicture(window::renderScale(rect))) source = enlarged;
    SDL_Renderer* renderer = renderer_.get();
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    SDL_RenderCopy(renderer, source, nullptr, &target);
    SDL_RenderPresent(renderer);
    redraw_ = false;
    const Clock::time_point end = Clock::now();
    pacing_.presented(start, end);
    if (frameLog_)
        std::fprintf(stderr, "frame %.3f\n", std::chrono::duration<double, std::milli>(end - opened_).count());
}

// The picture at `scale` times 640x480, blocks of whole pixels, to be scaled
// down to the window with linear filtering. Null where the renderer cannot
// draw into a texture; the picture is then scaled straight from 640x480.
// Only what changed since it was last drawn is drawn again.
SDL_Texture* SdlPlatform::enlargedPicture(int scale) {
    SDL_Renderer* renderer = renderer_.get();
    if (!SDL_RenderTargetSupported(renderer)) return nullptr;
    if (!enlarged_ || enlargedScale_ != scale) {
        enlarged_.reset(SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                          screenWidth * scale, screenHeight * scale));
        enlargedScale_ = enlarged_ ? scale : 0;
        if (!enlarged_) return nullptr;
        SDL_SetTextureScaleMode(enlarged_.get(), SDL_ScaleModeLinear);
        enlargedStale_ = wholeScreen;
    }
    if (enlargedStale_.w <= 0) return enlarged_.get();
    if (SDL_SetRenderTarget(renderer, enlarged_.get()) != 0) return nullptr;
    const window::Rect& r = enlargedStale_;
    const SDL_Rect from{r.x, r.y, r.w, r.h};
    const SDL_Rect to{r.x * scale, r.y * scale, r.w * scale, r.h * scale};
    SDL_RenderCopy(renderer, texture_.get(), &from, &to);
    SDL_SetRenderTarget(renderer, nullptr);
    enlargedStale_ = {};
    return enlarged_.get();
}

void SdlPlatform::presentIfDue() {
    if (pacing_.due(Clock::now())) present();
}

// What the launcher had to tell the user (it started the program in
// another folder than the usual one), in a box over the window once the
// first screen is drawn. Started from the desktop menu there is no
// terminal that would show it.
void SdlPlatform::showNotice() {
    if (notice_.empty()) return;
    const std::string text = wrapped(notice_, 72);
    notice_.clear();
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_WARNING, noticeTitle_.c_str(), text.c_str(), window_.get()) != 0)
        std::fprintf(stderr, "kernflug: %s\n", text.c_str());
    redraw_ = true;
}

}  // namespace kf
