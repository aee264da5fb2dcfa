#include "backends/web/web_platform.h"

#include <emscripten.h>

#include <cerrno>
#include <cmath>

#include "platform/program_exit.h"

// The page's side of each call is in page.js (Module.kf); these are the
// module's ends of them.

// Suspends the module until an input event comes or, with a timeout of 0 or
// more milliseconds, until that has passed. 1 when an event ended it.
EM_JS(int, kf_wait, (int kind, int timeoutMs),
      { return Asyncify.handleSleep(function(wakeUp) { Module.kf.wait(kind, timeoutMs, wakeUp); }); });

// Lets the browser run its queued tasks (events, painting) and comes back
// at once: the yield of a long line.
EM_JS(void, kf_yield, (), { return Asyncify.handleSleep(function(wakeUp) { Module.kf.yieldNow(wakeUp); }); });

// The next input event as {kind, a, b, c}, or 0 when there is none.
EM_JS(int, kf_next_event, (int* out), {
    var e = Module.kf.nextEvent();
    if (!e) return 0;
    for (var i = 0; i < 4; ++i) HEAP32[(out >> 2) + i] = e[i] | 0;
    return 1;
});

EM_JS(int, kf_open_canvas, (), { return Module.kf.openCanvas(); });
EM_JS(void, kf_close_canvas, (), { Module.kf.closeCanvas(); });
EM_JS(void, kf_draw, (const std::uint8_t* rgba), { Module.kf.draw(HEAPU8.subarray(rgba, rgba + 640 * 480 * 4)); });
EM_JS(void, kf_console_clear, (), { Module.kf.consoleClear(); });
EM_JS(void, kf_console_line, (const char* utf8), { Module.kf.consoleLine(UTF8ToString(utf8)); });

// Stores the slot file at path, as it is now, in the browser's storage; 0
// once the browser has it, -1 when it refused.
EM_JS(int, kf_store_file, (const char* path),
      { return Asyncify.handleSleep(function(wakeUp) { Module.kf.storeFile(UTF8ToString(path), wakeUp); }); });

// Before a slot file is opened: puts what the storage holds at path in
// place (another tab may have stored it since), or nothing when path is no
// slot file.
EM_JS(void, kf_fetch_file, (const char* path),
      { return Asyncify.handleSleep(function(wakeUp) { Module.kf.fetchFile(UTF8ToString(path), wakeUp); }); });

namespace kf::web {

namespace {

constexpr auto frameInterval = std::chrono::milliseconds(16);
// A line drawn without waits shows its progress less often: each picture
// and the browser's turn after it cost the line some 3 ms, a fifth of a
// 16 ms frame; at 25 ms it is about an eighth, and 40 pictures a second.
constexpr auto progressInterval = std::chrono::milliseconds(25);
constexpr std::size_t screenBytes = static_cast<std::size_t>(screenWidth) * screenHeight;

// What the program is doing while the page waits; the page takes keys only
// in a key wait, so a key typed at any other time is gone, as in the window.
enum WaitKind : int { waitMouse = 0, waitKeys = 1, waitTime = 2, untilEvent = -1 };

enum EventKind : int { eventMove = 1, eventButton = 2, eventKey = 3 };

std::uint32_t rgbaOf(std::uint32_t rgb) {
    // Canvas image data is R, G, B, A in memory order.
    return 0xFF000000u | ((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF);
}

}  // namespace

WebPlatform::WebPlatform() : composed_(screenBytes), rgba_(screenBytes) {
    mouse().beforeRead = [this] { mouseRead(); };
}

int WebPlatform::openDisplay() {
    if (open_) return 0;
    if (kf_open_canvas() != 0) return -2;
    open_ = true;
    shown_ = ComposedFrom{};
    present();
    return 0;
}

void WebPlatform::closeDisplay() {
    if (open_) kf_close_canvas();
    open_ = false;
    keys_.clear();
}

bool WebPlatform::keyPressed() { return !keys_.empty(); }

std::uint8_t WebPlatform::readKey() {
    while (keys_.empty()) {
        present();
        kf_wait(waitKeys, untilEvent);
        takeEvents(false);
    }
    const std::uint8_t key = keys_.front();
    keys_.pop_front();
    return key;
}

void WebPlatform::clearConsole() { kf_console_clear(); }

void WebPlatform::writeLine(const Text& line) { kf_console_line(utf8FromCp437(line).c_str()); }

// The browser cannot sleep for a millisecond: a timer asked for that fires
// after about four. The deadline clock makes up for it: a wait that finds
// its deadline passed returns at once, so the passes of the late timer's
// span run together and the line keeps its pace.
void WebPlatform::delayMs(unsigned milliseconds) {
    const Clock::time_point deadline = clock_.next(milliseconds);
    keys_.clear();
    for (;;) {
        const Clock::time_point now = Clock::now();
        if (now >= deadline) return;
        presentIfDue();
        const double left = std::chrono::duration<double, std::milli>(deadline - now).count();
        kf_wait(waitTime, static_cast<int>(std::ceil(left)));
        takeEvents(false);
    }
}

// Once a frame, a line that draws without waiting shows its progress and
// lets the page handle its events.
void WebPlatform::progress() {
    if (!open_ || Clock::now() - lastPresent_ < progressInterval) return;
    keys_.clear();
    present();
    kf_yield();
    takeEvents(false);
}

// As in the window: a read that finds nothing new shows the picture and
// suspends until the next event.
void WebPlatform::mouseRead() {
    if (!open_) return;
    keys_.clear();
    if (takeEvents(true)) {
        presentIfDue();
        return;
    }
    present();
    if (kf_wait(waitMouse, untilEvent)) takeEvents(true);
}

// Applies the events the page has queued. A press and its release in one
// read would be lost to a program that looks at the held buttons, so with
// stopAfterButton the events after a button wait for the next read.
bool WebPlatform::takeEvents(bool stopAfterButton) {
    bool any = false;
    int e[4];
    while (kf_next_event(e)) {
        any = true;
        switch (e[0]) {
            case eventMove: mouse().hostMove(e[1], e[2]); break;
            case eventButton:
                mouse().hostMove(e[1], e[2]);
                mouse().hostButton(e[3] & 3, (e[3] & 4) != 0);
                if (stopAfterButton) return true;
                break;
            case eventKey: {
                const int code = e[1] == keyEnter || e[1] == keyEscape || e[1] == keyBackspace
                                     ? e[1]
                                     : unicodeToCp437(static_cast<char32_t>(e[1]));
                if (code > 0) keys_.push_back(static_cast<std::uint8_t>(code));
                break;
            }
            default: break;
        }
    }
    return any;
}

void WebPlatform::present() {
    lastPresent_ = Clock::now();
    if (!open_) return;
    const MouseDriver& m = mouse();
    const ComposedFrom now = composedFrom(surface(), m);
    if (now == shown_) return;
    composeScreen(surface(), m, composed_.data());
    for (std::size_t i = 0; i < screenBytes; ++i) rgba_[i] = rgbaOf(palette[composed_[i] & 0x0F]);
    kf_draw(reinterpret_cast<const std::uint8_t*>(rgba_.data()));
    shown_ = now;
}

void WebPlatform::presentIfDue() {
    if (Clock::now() - lastPresent_ >= frameInterval) present();
}

// The storage folder is the host's (emscripten's in-memory files), each slot
// file brought up to date from the browser's storage when it is opened and
// stored there when a save has put it in place.
int StorageFileSystem::openReadWrite(const std::string& path) {
    kf_fetch_file(path.c_str());
    return hostFileSystem().openReadWrite(path);
}
int StorageFileSystem::openReadOnly(const std::string& path) {
    kf_fetch_file(path.c_str());
    return hostFileSystem().openReadOnly(path);
}
int StorageFileSystem::createTemp(const std::string& directory, std::string& path) {
    return hostFileSystem().createTemp(directory, path);
}
long StorageFileSystem::read(int fd, void* buffer, std::size_t size) { return hostFileSystem().read(fd, buffer, size); }
long StorageFileSystem::write(int fd, const void* buffer, std::size_t size) {
    return hostFileSystem().write(fd, buffer, size);
}
long StorageFileSystem::size(int fd) { return hostFileSystem().size(fd); }
// The files are in memory, with nothing to flush; what makes a save durable
// is storing the file, once it is in place.
int StorageFileSystem::sync(int) { return 0; }
int StorageFileSystem::close(int fd) { return hostFileSystem().close(fd); }
int StorageFileSystem::remove(const std::string& path) { return hostFileSystem().remove(path); }

int StorageFileSystem::rename(const std::string& from, const std::string& to) {
    Replaced old{to, false, {}};
    FileSystem& host = hostFileSystem();
    if (const int fd = host.openReadOnly(to); fd >= 0) {
        old.existed = true;
        const long length = host.size(fd);
        if (length > 0) {
            old.bytes.resize(static_cast<std::size_t>(length));
            std::size_t done = 0;
            while (done < old.bytes.size()) {
                const long n = host.read(fd, old.bytes.data() + done, old.bytes.size() - done);
                if (n <= 0) break;
                done += static_cast<std::size_t>(n);
            }
            old.bytes.resize(done);
        }
        host.close(fd);
    }
    const int renamed = host.rename(from, to);
    if (renamed == 0) replaced_.push_back(std::move(old));
    return renamed;
}

int StorageFileSystem::syncDirectory(const std::string&) {
    std::vector<Replaced> replaced = std::move(replaced_);
    replaced_.clear();
    bool stored = true;
    for (const Replaced& r : replaced) stored = stored && kf_store_file(r.path.c_str()) == 0;
    if (stored) return 0;
    // What the storage still holds is what the files were before the save.
    FileSystem& host = hostFileSystem();
    for (auto it = replaced.rbegin(); it != replaced.rend(); ++it) {
        if (!it->existed) {
            host.remove(it->path);
            continue;
        }
        std::string temp;
        const int fd = host.createTemp(storageFolder, temp);
        if (fd < 0) continue;
        const long written = it->bytes.empty() ? 0 : host.write(fd, it->bytes.data(), it->bytes.size());
        host.close(fd);
        if (written == static_cast<long>(it->bytes.size()))
            host.rename(temp, it->path);
        else
            host.remove(temp);
    }
    return -EIO;
}

}  // namespace kf::web
