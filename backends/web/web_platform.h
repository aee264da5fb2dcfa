#pragma once
// The web backend: the surface on a canvas of the page, the mouse, pen,
// touch and keyboard from the page's events, the slot files in the
// browser's storage. Every wait of the program is a suspension of the
// module (Asyncify) that the page ends with an input event or a timer.
#include <array>
#include <chrono>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "platform/deadline_clock.h"
#include "platform/platform.h"
#include "shell/startup.h"

namespace kf::web {

// The folder the page keeps in the browser's storage: the program's current
// folder, with the slot files and the driver file in it.
inline constexpr const char* storageFolder = "/kernflug";

// The host file system, except that a slot file is read from the browser's
// storage when it is opened, and syncing the folder stores the slot file a
// save replaced there (that file only) and waits for that to finish. A sync
// that fails puts back the file the save replaced, so the storage and the
// files the program sees keep agreeing.
class StorageFileSystem final : public FileSystem {
public:
    int openReadWrite(const std::string& path) override;
    int openReadOnly(const std::string& path) override;
    int createTemp(const std::string& directory, std::string& path) override;
    long read(int fd, void* buffer, std::size_t size) override;
    long write(int fd, const void* buffer, std::size_t size) override;
    long size(int fd) override;
    int sync(int fd) override;
    int close(int fd) override;
    int rename(const std::string& from, const std::string& to) override;
    int remove(const std::string& path) override;
    int syncDirectory(const std::string& directory) override;

private:
    struct Replaced {
        std::string path;
        bool existed = false;
        std::vector<char> bytes;
    };
    std::vector<Replaced> replaced_;  // since the last sync
};

// What the screen means as the page's mirror takes it, its numbers in the
// page's language.
std::string describedJson(const ScreenDescription& description);

// The numbers the screen writes with a decimal point ("9.500 MeV",
// "-231.0 fm") as the language writes them in a sentence ("9,5 MeV",
// "-231,0 fm"), so that a German voice reads no thousands; file names and
// versions ("Kernflug.001", "V1.2") stay as they are.
Text numbersAsSpoken(Language language, const Text& text);

class WebPlatform : public Platform {
public:
    WebPlatform();

    int openDisplay() override;
    void closeDisplay() override;
    bool keyPressed() override;
    std::uint8_t readKey() override;
    void clearConsole() override;
    void writeLine(const Text& line) override;
    void delayMs(unsigned milliseconds) override;
    void progress() override;
    // The page mirrors the screen for screen readers (screen_mirror.cpp).
    bool describesScreen() const override { return true; }
    void describeScreen(const ScreenDescription& description) override;
    void announce(const Text& text, Urgency urgency) override;
    void announceLineResult(const Text& text) override;

private:
    using Clock = std::chrono::steady_clock;

    void mouseRead();
    bool takeEvents(bool stopAfterButton);
    void present();
    void presentIfDue();

    bool open_ = false;
    ComposedFrom shown_;  // what the canvas was drawn from
    std::vector<std::uint8_t> composed_;
    std::vector<std::uint32_t> rgba_;
    Clock::time_point lastPresent_{};
    std::deque<std::uint8_t> keys_;
    DeadlineClock clock_;
};

}  // namespace kf::web
