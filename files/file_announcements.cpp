#include "files/file_announcements.h"

#include <string>

#include "core/app.h"

namespace kf {

namespace {

void say(App& app, const std::string& utf8, Urgency urgency) {
    if (app.platform.describesScreen()) app.platform.announce(cp437(utf8), urgency);
}

std::string fileName(int slot) { return "Datei " + std::to_string(slot); }

std::string linesText(std::size_t lines) { return lines == 1 ? "1 Linie" : std::to_string(lines) + " Linien"; }

}  // namespace

void announceSave(App& app, int slot, bool ok) {
    if (ok)
        say(app, fileName(slot) + " gesichert.", Urgency::polite);
    else
        say(app, "Fehler beim Sichern: " + fileName(slot) + " konnte nicht gesichert werden.", Urgency::assertive);
}

void announceLoad(App& app, int slot, LoadStatus status, std::size_t lines) {
    switch (status) {
        case LoadStatus::ok: say(app, fileName(slot) + " geladen, " + linesText(lines) + ".", Urgency::polite); break;
        case LoadStatus::notOpened:
            say(app, "Fehler beim Laden: " + fileName(slot) + " konnte nicht gefunden werden.", Urgency::assertive);
            break;
        case LoadStatus::damaged:
            say(app, "Fehler beim Laden: " + fileName(slot) + " ist beschädigt.", Urgency::assertive);
            break;
        case LoadStatus::readError:
            say(app, "Fehler beim Laden: " + fileName(slot) + " konnte nicht ganz gelesen werden.", Urgency::assertive);
            break;
    }
}

}  // namespace kf
