#pragma once
// The program's texts: one catalogue, keyed by the German wording, which is
// also what the German program shows. A translation is looked up by that
// key; a text the translation lacks stays German.
//
// An entry is a whole sentence, or a whole caption. A sentence that the
// screen breaks over several rows keeps its rows apart with '\n', each row
// within the entry's maximum length; a value that a sentence carries is
// "%s", filled in by tr(app, key, {values}).
#include <cstddef>
#include <initializer_list>
#include <limits>
#include <optional>
#include <span>
#include <string_view>

#include "platform/text.h"

namespace kf {

struct App;

// A language is its code (the name of its .po files, "en", "fr") and the
// catalogues the build made from them; no code knows one by name but
// German, the key, which needs no catalogue.
struct Language {
    const char* code = "de";

    static const Language german;
    bool operator==(const Language& other) const { return std::string_view(code) == other.code; }
};
inline constexpr Language Language::german{"de"};

struct CatalogueEntry {
    const char* german;     // UTF-8, the key
    std::size_t maxLength;  // characters a row may have on the screen; "%s" counts as maxValue
    std::size_t maxValue = 0;
};

// The maximum length of a text that is never drawn on the 640x480 screen:
// what the program tells a screen reader (the status list, the entry
// field's name, the announcements) has no room to keep to.
constexpr std::size_t offScreen = std::numeric_limits<std::size_t>::max();

// Every text the program shows.
std::span<const CatalogueEntry> textCatalogue();
const CatalogueEntry* catalogueEntry(std::string_view german);

struct Translation {
    const char* german;   // UTF-8
    const char* foreign;  // UTF-8
};

// One language's translations of a domain, as the build made them from
// po/<domain>/<code>.po: its code, its decimal separator (the header field
// X-Decimal-Separator) and its texts.
struct Catalogue {
    const char* language;
    char decimal;
    std::span<const Translation> texts;
};

// The program's catalogues, one for each po/kernflug/<code>.po.
std::span<const Catalogue> translationCatalogues();
// The catalogue of `language` among `catalogues`; none for German, or for a
// language without one.
const Catalogue* catalogueOf(std::span<const Catalogue> catalogues, Language language);
// The program's translations into `language`; none for German.
std::span<const Translation> translations(Language language);

// The text for a key (UTF-8), in code page 437.
Text translate(Language language, std::string_view german);
Text translate(Language language, std::string_view german, std::initializer_list<Text> values);
Text tr(const App& app, std::string_view german);
Text tr(const App& app, std::string_view german, std::initializer_list<Text> values);
// The same for a key held in code page 437 (a name from the tables).
Text translateName(Language language, const Text& german);
Text trName(const App& app, const Text& german);

// A number in a sentence as the language writes it, with its catalogue's
// decimal separator (German a comma, English a point). With `decimals` digits after it;
// more than one are digits at most, the zeros after the last one that
// counts left off ("25", "-12,5", "106,8", "66,0").
Text numberInSentence(Language language, double value, int decimals);

// Row `index` of a text that '\n' breaks into rows; empty past the last.
Text textRow(const Text& text, int index);

// The language the environment asks for, as gettext reads it: LANGUAGE's
// list ("fr:en:de") first, unless the locale is C or POSIX, then the first
// of LC_ALL, LC_MESSAGES and LANG that is set. The first language asked for
// that has a catalogue among `spoken` ("fr_CA.UTF-8" is "fr"), German for
// "de*" and for anything without one. `get` is getenv or a stand-in for it.
Language languageFromEnvironment(const char* (*get)(const char* name),
                                 std::span<const Catalogue> spoken = translationCatalogues());
// The language of a code as --sprache takes it ("de", "fr"), if it is
// German or has a catalogue among `spoken`.
std::optional<Language> languageNamed(std::string_view code,
                                      std::span<const Catalogue> spoken = translationCatalogues());

}  // namespace kf
