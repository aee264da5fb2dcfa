#include "core/texts.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <unordered_map>

#include "core/app.h"
#include "core/scene_constants.h"

namespace kf {

namespace {

// The maximum lengths are the room the screen gives: a button's face holds
// 8 characters, a dialog's body what lies between its frame at the row's
// anchor, a panel's line what lies before the next item. The console is
// 80 columns wide. What only a screen reader hears is offScreen.
constexpr CatalogueEntry fixedEntries[] = {
    // Menu buttons and the dialogs' buttons.
    {"Start", 8},
    {"Ansicht", 8},
    {"Faktoren", 8},
    {"Partikel", 8},
    {"Info", 8},
    {"Hilfe", 8},
    {"Datei", 8},
    {"Beenden", 8},
    {"Okay", 8},
    {"Abbruch", 8},
    {"Ja", 8},
    {"Nein", 8},
    {"Zurück", 8},
    {"Laden", 8},
    {"Sichern", 8},
    {"Datei %s", 8, 1},
    {"vx", 8},
    {"Ekin", 8},
    {"delay", 8},
    {"p (Zahl)", 8},
    {"p (Maus)", 8},
    {"Elektron", 8},
    {"α-Teil.", 8},
    {"von oben", 8},

    // A dialog's title: the label of the button clicked last.
    {"\" %s \"", 12, 8},

    // Names from the tables: the status panel, the dialogs' captions.
    {"α-Teilchen", 10},
    {"oben", 9},
    {"schräg", 9},

    // The quit question.
    {"Wollen Sie das Programm\nwirklich beenden?", 23},

    // The status panel and the credits box.
    {"Ausgangswerte:", 20},
    {"Teilchen:", 9},
    {"Atomkern:", 9},
    {"Ansicht: ", 10},
    {"Geschwindigkeit:", 19},
    {"vx=", 6},
    {"%", 3},
    {"kinetische Energie:", 19},
    {"E =", 6},
    {"MeV", 3},
    {"Verzögerung/Delay:", 19},
    {"d =", 6},
    {"Stoßparameter:", 19},
    {"p =", 6},
    {"fm", 3},
    {"Maximalgeschw.:", 19},
    {"vmax= 3.0E7 m/s", 18},
    {"Linien (max. %s):", 19, 2},
    {"nächste Linie:", 14},
    {"Facharbeit in Physik", 20},
    {"Das Kernflug-Team", 20},
    {"Version 1.0", 20},

    // The scene.
    {"Kern", 12},
    {"x", 1},
    {"y", 1},
    {"z", 1},

    // The info dialog.
    {"Facharbeit im\nLEISTUNGSKURS PHYSIK", 23},
    {"Thema: \"Simulation der\nBewegung von α-Teilchen\nbzw. Elektronen im\nelektrischen Feld eines\nAtomkerns\"", 23},
    {"Programmiert von\ndem Kernflug-Team", 23},
    {"Freie Software für\nden Physikunterricht", 23},

    // The help dialog: an entry per command, its rows at x 258.
    {"Zur Benutzung des Programms KERNFLUG", 38},
    {"STRART  : Zeichnet die Flugbahn des\n         Streuteilchens mit den ein-\n         gestellten Parametern.", 38},
    {"ANSICHT : Erlaubt die Äanderung der\n         Perspektive.", 38},
    {"FAKTOREN: Eingabe der Parameter des\n         Streuteilchens per Tastatur\n         bzw. per Maus.", 38},
    {"PARTIKEL: Sie können das Streuteil-\n         chen und den Kern auswählen.", 38},
    {"INFO    : Eine kurze Information zum\n         Programm wird eingeblendet.", 38},
    {"HILFE   : Diese Hilfe erscheint.", 38},
    {"DATEI   : Sie können ihre simulierten\n         Flugbahnen abspeichern und\n         wieder laden.", 38},
    {"BEENDEN : Hiermit kehren Sie zur DOS-\n         Oberfläche zurück.", 38},
    {"Viel Spaß noch beim \"Simulieren\"!", 38},

    // The notice.
    {"!Achtung!", 29},
    {"Diese Option steht jetzt\nleider nicht zur Verfügung!", 29},

    // The parameter dialog: help rows, then the limits beside the buttons.
    {"Bitte auswählen und neuen Wert einge-\nben, aber folgende Grenzwerte beachten:", 39},
    {"Erlaubt sind: \"0\"-\"9\" \"-\" \"+\" \".\" \",\"", 39},
    {"Bei [ESC] bzw. rechter Maustaste oder\nfalscher Eingabe bleibt der alte Wert.", 39},
    {"Die Eingabe mit [ENTER] bestätigen,\nbei \"p (Maus)\" mit linker Maustaste.", 39},
    {"0 % < vx ≤ 100 %", 28},
    {"1.9 MeV < Ekin ≤ 19 MeV", 28},
    {"0.26 MeV < Ekin ≤ 2.6 MeV", 28},
    {"0 ≤ delay ≤ 5", 28},
    {"-231.0 fm ≤ p ≤ 231.0 fm", 28},
    {"p zw. linkem/rechtem Rand", 28},
    {"nur unter Ansicht:\"OBEN\"!", 28},

    // The particle dialog. The captions before a name keep their length,
    // so the names of both languages start at the same column.
    {"Bitte wählen Sie:", 29},
    {"(Mit \"OKAY\" gehen alte Linien\nund Zeichnungen verloren!)", 29},
    {"Ladung in e: ", 17},
    {"urspr. Teilchen: ", 19},
    {"momentanes Teil: ", 19},
    {"Ordnungszahl:", 17},
    {"urspr. Atomkern: ", 19},
    {"momentaner Kern: ", 19},

    // The view dialog.
    {"Bitte wählen Sie\neine Perspektive:", 19},
    {"vorher: ", 10},
    {"jetzt : ", 10},

    // The file dialogs and their error boxes; "%s" is the slot's label.
    {"Wollen Sie eine Datei...\noder doch wieder zurück?", 24},
    {"(SICHERN kann vorhandene\nDateien überschreiben!)", 24},
    {"Wählen Sie eine Datei aus...", 29},
    {"Datei belegt", 18},
    {"unbenutzt", 18},
    {"!Fehler beim Laden!", 24},
    {"!Fehler beim Sichern!", 24},
    {"Die %s konnte\nnicht gefunden werden!", 24, 8},
    {"Die %s ist\nleider beschädigt!", 24, 8},
    {"Die %s konnte\nnicht gelesen werden!", 24, 8},
    {"Die %s konnte\nnicht gesichert werden!", 24, 8},

    // Start-up failures and the run-time error, on the text screen; "%s" is
    // a number or the current folder (which may run past the line).
    {"Konnte Grafiktreiber im aktuellen Pfad \"%s\" nicht finden!", 80},
    {"ACHTUNG! Es ist der Grafikfehler Nr. %s aufgetreten:", 80, 3},
    {"    - Der Grafiktreiber \"*.BGI\" wurde nicht geladen!", 80},
    {"    - Es ist kein grafikfähiger Adapter vorhanden!", 80},
    {"    - Die Grafiktreiber-Datei konnte nicht gefunden werden!", 80},
    {"    - Das Grafiktreiber-Programm ist leider defekt!", 80},
    {"    - Es ist nicht genug Platz im Hauptspeicher für den Grafiktreiber vorhanden!", 82},
    {"    - Es ist nicht genug Speicher vorhanden!", 80},
    {"    - Es ist nicht genug Speicher für die Anweisung \"FloodFill\" vorhanden!", 80},
    {"    - Die Schrift-Datei \"*.CHR\" konnte nicht gefunden werden!", 80},
    {"    - Es ist nicht genug Platz im Speicher für die Schrift vorhanden!", 80},
    {"    - Der angegebene Grafikmodus wird nicht vom Treiber unterstützt!", 80},
    {"    - Ein nicht näher klassifizierbarer Fehler ist aufgetreten!", 80},
    {"    - Ein Ein- oder Ausgabefehler ist beim Laden von Dateien aufgetreten!", 80},
    {"    - Die angegebene Schrift-Datei ist leider ungültig!", 80},
    {"    - Die Kennziffer für den Zeichensatz ist nicht definiert worden!", 80},
    {"Leider ist keine Maus vorhanden.", 80},
    {"Sie können das Programm nur mit einer Maus benützen!", 80},
    {"Zum Beenden beliebige Taste drücken!", 80},
    {"Laufzeitfehler %s", 80, 3},

    // Told to a screen reader, never drawn. The status panel's rows as a
    // list, a label and its value ("Ansicht" is the button's).
    {"Teilchen", offScreen},
    {"Atomkern", offScreen},
    {"Geschwindigkeit vx", offScreen},
    {"kinetische Energie E", offScreen},
    {"Verzögerung/Delay d", offScreen},
    {"Stoßparameter p", offScreen},
    {"Maximalgeschw. vmax", offScreen},
    {"3.0E7 m/s", offScreen},
    {"Linien (max. %s), nächste Linie", offScreen},
    // The entry field's and the pointer's pick's names ("delay" is the button's).
    {"vx in %", offScreen},
    {"E in MeV", offScreen},
    {"p in fm", offScreen},
    // A line as it ends: its number, particle, nucleus, impact parameter,
    // then its angle and closest approach.
    {"Linie %s: %s an %s, Stoßparameter %s fm, Streuwinkel %s°, kleinster Abstand %s fm", offScreen},
    {"Linie %s: %s an %s, Stoßparameter %s fm, bleibt beim Kern gebunden, kleinster Abstand %s fm", offScreen},
    {"Linie %s: %s an %s, Stoßparameter %s fm, trifft den Kern, kleinster Abstand %s fm", offScreen},
    // A save or a load done or failed; "%s" is the slot's number.
    {"Datei %s gesichert.", offScreen},
    {"Fehler beim Sichern: Datei %s konnte nicht gesichert werden.", offScreen},
    {"Datei %s geladen, 1 Linie.", offScreen},
    {"Datei %s geladen, %s Linien.", offScreen},
    {"Fehler beim Laden: Datei %s konnte nicht gefunden werden.", offScreen},
    {"Fehler beim Laden: Datei %s ist beschädigt.", offScreen},
    {"Fehler beim Laden: Datei %s konnte nicht ganz gelesen werden.", offScreen},
};

// The nuclei's names come from their table (each on a button of the
// particle dialog, 8 characters), so that a nucleus added there is a text
// every translation must give.
constexpr auto entries = [] {
    std::array<CatalogueEntry, std::size(fixedEntries) + nucleusCount> all{};
    std::size_t k = 0;
    for (const CatalogueEntry& entry : fixedEntries) all[k++] = entry;
    for (const NucleusData& nucleus : nucleusData) all[k++] = {nucleus.name, 8};
    return all;
}();

Text fill(Text text, std::initializer_list<Text> values) {
    std::size_t at = 0;
    for (const Text& value : values) {
        at = text.find("%s", at);
        if (at == Text::npos) break;
        text.replace(at, 2, value);
        at += value.size();
    }
    return text;
}

// Keyed by the code page 437 form of the German text, so that names held
// in the tables look up as they are.
using Table = std::unordered_map<Text, Text>;

Table makeTable(std::span<const Translation> translated) {
    Table table;
    for (const CatalogueEntry& entry : entries) table.emplace(cp437(entry.german), cp437(entry.german));
    for (const Translation& t : translated) {
        const auto found = table.find(cp437(t.german));
        if (found != table.end() && *t.foreign) found->second = cp437(t.foreign);
    }
    return table;
}

// Every language's table, made once: German's from the catalogue alone.
const Table& tableOf(Language language) {
    static const auto tables = [] {
        std::unordered_map<std::string, Table> made;
        made.emplace(Language::german.code, makeTable({}));
        for (const Catalogue& c : translationCatalogues()) made.emplace(c.language, makeTable(c.texts));
        return made;
    }();
    const auto found = tables.find(language.code);
    return found == tables.end() ? tables.at(Language::german.code) : found->second;
}

}  // namespace

std::span<const CatalogueEntry> textCatalogue() { return entries; }

const Catalogue* catalogueOf(std::span<const Catalogue> catalogues, Language language) {
    if (language == Language::german) return nullptr;
    const auto found = std::find_if(catalogues.begin(), catalogues.end(),
                                    [&](const Catalogue& c) { return language == Language{c.language}; });
    return found == catalogues.end() ? nullptr : &*found;
}

std::span<const Translation> translations(Language language) {
    const Catalogue* catalogue = catalogueOf(translationCatalogues(), language);
    return catalogue ? catalogue->texts : std::span<const Translation>{};
}

const CatalogueEntry* catalogueEntry(std::string_view german) {
    const auto found = std::find_if(std::begin(entries), std::end(entries),
                                    [&](const CatalogueEntry& e) { return german == e.german; });
    return found == std::end(entries) ? nullptr : &*found;
}

Text translateName(Language language, const Text& german) {
    const Table& table = tableOf(language);
    const auto found = table.find(german);
    return found == table.end() ? german : found->second;
}

Text trName(const App& app, const Text& german) { return translateName(app.language, german); }

Text translate(Language language, std::string_view german) { return translateName(language, cp437(german)); }

Text translate(Language language, std::string_view german, std::initializer_list<Text> values) {
    return fill(translate(language, german), values);
}

Text tr(const App& app, std::string_view german) { return translate(app.language, german); }

Text tr(const App& app, std::string_view german, std::initializer_list<Text> values) {
    return translate(app.language, german, values);
}

Text numberInSentence(Language language, double value, int decimals) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
    Text s = buffer;
    if (s.find('.') != Text::npos) {
        if (decimals > 1) s.erase(s.find_last_not_of('0') + 1);
        if (s.back() == '.') s.pop_back();
    }
    if (s == "-0") s = "0";
    const Catalogue* catalogue = catalogueOf(translationCatalogues(), language);
    std::replace(s.begin(), s.end(), '.', catalogue ? catalogue->decimal : ',');
    return s;
}

Text textRow(const Text& text, int index) {
    std::size_t start = 0;
    for (int i = 0; i < index; ++i) {
        start = text.find('\n', start);
        if (start == Text::npos) return {};
        ++start;
    }
    return text.substr(start, text.find('\n', start) - start);
}

namespace {

// "en", "en_GB.UTF-8", "en@quot": the language part before the region, if
// it is German or has a catalogue.
std::optional<Language> languageOfLocale(std::string_view locale, std::span<const Catalogue> spoken) {
    return languageNamed(locale.substr(0, locale.find_first_of("_.@")), spoken);
}

}  // namespace

std::optional<Language> languageNamed(std::string_view code, std::span<const Catalogue> spoken) {
    if (code == Language::german.code) return Language::german;
    for (const Catalogue& c : spoken)
        if (code == c.language) return Language{c.language};
    return std::nullopt;
}

Language languageFromEnvironment(const char* (*get)(const char* name), std::span<const Catalogue> spoken) {
    std::string_view locale;
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = get(name);
        if (value && *value) {
            locale = value;
            break;
        }
    }
    if (locale == "C" || locale == "POSIX" || locale.substr(0, 2) == "C.") return Language::german;
    if (const char* list = get("LANGUAGE"); list && *list) {
        std::string_view rest = list;
        while (!rest.empty()) {
            const std::size_t colon = rest.find(':');
            if (const auto language = languageOfLocale(rest.substr(0, colon), spoken)) return *language;
            if (colon == std::string_view::npos) break;
            rest.remove_prefix(colon + 1);
        }
    }
    return languageOfLocale(locale, spoken).value_or(Language::german);
}

}  // namespace kf
