#include "files/file_announcements.h"

#include <string>

#include "core/app.h"

namespace kf {

namespace {

void say(App& app, const Text& text, Urgency urgency) {
    if (app.platform.describesScreen()) app.platform.announce(text, urgency);
}

}  // namespace

void announceSave(App& app, int slot, bool ok) {
    const Text n = std::to_string(slot);
    if (ok)
        say(app, tr(app, "Datei %s gesichert.", {n}), Urgency::polite);
    else
        say(app, tr(app, "Fehler beim Sichern: Datei %s konnte nicht gesichert werden.", {n}), Urgency::assertive);
}

void announceLoad(App& app, int slot, LoadStatus status, std::size_t lines) {
    const Text n = std::to_string(slot);
    switch (status) {
        case LoadStatus::ok:
            say(app,
                lines == 1 ? tr(app, "Datei %s geladen, 1 Linie.", {n})
                           : tr(app, "Datei %s geladen, %s Linien.", {n, std::to_string(lines)}),
                Urgency::polite);
            break;
        case LoadStatus::notOpened:
            say(app, tr(app, "Fehler beim Laden: Datei %s konnte nicht gefunden werden.", {n}), Urgency::assertive);
            break;
        case LoadStatus::damaged:
            say(app, tr(app, "Fehler beim Laden: Datei %s ist beschädigt.", {n}), Urgency::assertive);
            break;
        case LoadStatus::readError:
            say(app, tr(app, "Fehler beim Laden: Datei %s konnte nicht ganz gelesen werden.", {n}), Urgency::assertive);
            break;
    }
}

}  // namespace kf
