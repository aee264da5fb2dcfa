#pragma once
// The string literals of a C++ source file as the compiler joins them:
// comments and preprocessor lines left out, escapes \n and \" resolved,
// literals that stand side by side (split over lines) one literal. For the
// tests that every text a person reads is a catalogue entry.
#include <cctype>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace kf::test {

struct SourceLiteral {
    int line;  // where it starts
    std::string text;
};

inline std::vector<SourceLiteral> sourceLiterals(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::string line, code;
    bool inComment = false;
    while (std::getline(in, line)) {
        std::string kept;
        bool quoted = false;
        for (std::size_t i = 0; i < line.size(); ++i) {
            if (inComment) {
                if (line.compare(i, 2, "*/") == 0) {
                    inComment = false;
                    ++i;
                }
                continue;
            }
            if (!quoted && line.compare(i, 2, "//") == 0) break;
            if (!quoted && line.compare(i, 2, "/*") == 0) {
                inComment = true;
                ++i;
                continue;
            }
            if (!quoted && line[i] == '\'') {
                // A digit separator (128'000) is no literal; a character
                // literal is left out, so that '"' starts no string.
                if (i > 0 && std::isxdigit(static_cast<unsigned char>(line[i - 1]))) continue;
                const std::size_t close = line.find('\'', i + (line.compare(i + 1, 1, "\\") == 0 ? 3 : 2));
                if (close == std::string::npos) break;
                i = close;
                continue;
            }
            if (line[i] == '\\' && quoted) {
                kept += line.substr(i, 2);
                ++i;
                continue;
            }
            if (line[i] == '"') quoted = !quoted;
            kept += line[i];
        }
        const std::size_t start = kept.find_first_not_of(' ');
        if (start != std::string::npos && kept[start] == '#') kept.clear();
        code += kept + "\n";
    }
    std::vector<SourceLiteral> literals;
    bool joining = false;
    int lineNumber = 1;
    for (std::size_t i = 0; i < code.size(); ++i) {
        if (code[i] == '\n') ++lineNumber;
        if (code[i] != '"') {
            if (code[i] != ' ' && code[i] != '\n') joining = false;
            continue;
        }
        std::string literal;
        const int startLine = lineNumber;
        for (++i; i < code.size() && code[i] != '"'; ++i) {
            if (code[i] == '\\') {
                ++i;
                literal += code[i] == 'n' ? '\n' : code[i];
            } else {
                literal += code[i];
            }
        }
        if (joining)
            literals.back().text += literal;
        else
            literals.push_back({startLine, literal});
        joining = true;
    }
    return literals;
}

// Whether a text is German: a letter English and French do not have (ä, ö,
// ü, ß) or one of the German words the program's and the tool's texts use
// most; whole words (runs of ASCII letters and UTF-8 bytes), case as written.
inline bool looksGerman(const std::string& text) {
    static const std::set<std::string> words = {
        "und",   "der",    "die",     "das",   "den",     "dem",      "des",    "nicht",    "ist",  "sind",
        "mit",   "von",    "eine",    "einer", "einen",   "zum",      "zur",    "auf",      "bei",  "oder",
        "wird",  "kein",   "keine",   "Datei", "Dateien", "Linie",    "Linien", "Teilchen", "Kern", "Strahl",
        "Bitte", "Fehler", "Hinweis", "Bild",  "Tabelle", "Programm", "werden"};
    for (const char* letter : {"ä", "ö", "ü", "ß", "Ä", "Ö", "Ü"})
        if (text.find(letter) != std::string::npos) return true;
    std::string word;
    for (const char c : text + " ") {
        const unsigned char u = static_cast<unsigned char>(c);
        if (std::isalpha(u) || u >= 0x80) {
            word += c;
        } else {
            if (words.count(word)) return true;
            word.clear();
        }
    }
    return false;
}

}  // namespace kf::test
