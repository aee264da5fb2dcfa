// Turns the translators' .po files into the program's translation table, so
// that no gettext run-time is needed (the browser has none).
//
//     po2cpp OUT.cpp [--table NAME --header PATH] en=po/kernflug/en.po [xx=po/kernflug/xx.po ...]
//
// The program's table is translations() of core/texts.h; a tool with a
// catalogue of its own names its function and the header declaring it.
// Takes msgid/msgstr pairs with their C escapes; leaves out the header,
// entries marked fuzzy and untranslated ones, which then stay German.
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Pair {
    std::string id;
    std::string str;
};

// The content of one "..." string on a line, its escapes resolved.
bool unquote(const std::string& line, std::string& out) {
    const std::size_t open = line.find('"');
    const std::size_t close = line.rfind('"');
    if (open == std::string::npos || close <= open) return false;
    for (std::size_t i = open + 1; i < close; ++i) {
        char c = line[i];
        if (c == '\\' && i + 1 < close) {
            c = line[++i];
            if (c == 'n') c = '\n';
            if (c == 't') c = '\t';
        }
        out += c;
    }
    return true;
}

bool readPo(const std::string& path, std::vector<Pair>& pairs) {
    std::ifstream in(path);
    if (!in) return false;
    std::string line;
    Pair current;
    std::string* target = nullptr;
    bool fuzzy = false;
    const auto finish = [&] {
        if (!current.id.empty() && !current.str.empty() && !fuzzy) pairs.push_back(current);
        current = {};
        target = nullptr;
        fuzzy = false;
    };
    while (std::getline(in, line)) {
        // A comment or a msgid after a msgstr begins the next entry.
        const bool starts = line.rfind("#", 0) == 0 || line.rfind("msgid ", 0) == 0;
        if (starts && target == &current.str) finish();
        if (line.rfind("msgid ", 0) == 0) {
            target = &current.id;
            unquote(line, *target);
        } else if (line.rfind("msgstr ", 0) == 0) {
            target = &current.str;
            unquote(line, *target);
        } else if (line.rfind("#,", 0) == 0) {
            fuzzy = fuzzy || line.find("fuzzy") != std::string::npos;
        } else if (!line.empty() && line[0] == '"' && target) {
            unquote(line, *target);
        }
    }
    finish();
    return true;
}

std::string cLiteral(const std::string& s) {
    std::ostringstream out;
    out << '"';
    for (const char c : s) {
        if (c == '"' || c == '\\')
            out << '\\' << c;
        else if (c == '\n')
            out << "\\n";
        else
            out << c;
    }
    out << '"';
    return out.str();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << "usage: po2cpp OUT.cpp [--table NAME --header PATH] LANG=FILE.po...\n";
        return 2;
    }
    std::string table = "translations";
    std::string header = "core/texts.h";
    int first = 2;
    for (; first + 1 < argc; first += 2) {
        const std::string option = argv[first];
        if (option == "--table")
            table = argv[first + 1];
        else if (option == "--header")
            header = argv[first + 1];
        else
            break;
    }
    std::ostringstream code;
    code << "// Made by po2cpp from the .po files; edit those, not this.\n"
         << "#include \"" << header << "\"\n\nnamespace kf {\n\nnamespace {\n";
    std::vector<std::string> languages;
    for (int i = first; i < argc; ++i) {
        const std::string arg = argv[i];
        const std::size_t eq = arg.find('=');
        if (eq == std::string::npos) {
            std::cerr << "po2cpp: " << arg << ": expected LANG=FILE\n";
            return 2;
        }
        std::vector<Pair> pairs;
        if (!readPo(arg.substr(eq + 1), pairs)) {
            std::cerr << "po2cpp: cannot read " << arg.substr(eq + 1) << "\n";
            return 1;
        }
        const std::string language = arg.substr(0, eq);
        languages.push_back(language);
        code << "constexpr Translation " << language << "Texts[] = {\n";
        for (const Pair& p : pairs) code << "    {" << cLiteral(p.id) << ", " << cLiteral(p.str) << "},\n";
        if (pairs.empty()) code << "    {\"\", \"\"},\n";
        code << "};\n";
    }
    code << "\n}  // namespace\n\nstd::span<const Translation> " << table << "(Language language) {\n";
    for (const std::string& language : languages) {
        if (language == "en") code << "    if (language == Language::english) return enTexts;\n";
    }
    code << "    return {};\n}\n\n}  // namespace kf\n";

    // Written only when changed, so that a build after touching nothing
    // recompiles nothing.
    std::ifstream old(argv[1]);
    std::stringstream before;
    before << old.rdbuf();
    if (old && before.str() == code.str()) return 0;
    std::ofstream out(argv[1], std::ios::trunc);
    out << code.str();
    return out ? 0 : 1;
}
