// The one reader of the translators' .po files: turns them into the tables
// the program, the tool, the page and the launcher look their texts up in,
// so that no gettext run-time is needed (the browser has none).
//
//     po2cpp OUT.cpp [--table NAME --header PATH] po/kernflug/*.po
//     po2cpp OUT.js   po/web/*.po po/ansicht/*.po ...   (an ES module: TEXTS)
//     po2cpp OUT.json po/web/*.po ...                  (the same object)
//     po2cpp OUT --shell TEMPLATE po/start/*.po        (the launcher)
//
// A file's language is its name: po/<domain>/<code>.po. The C++ table is
// the list of catalogues that NAME() returns (translationCatalogues() of
// core/texts.h unless a tool with a catalogue of its own names its
// function and the header declaring it), one a file, with the decimal
// separator from the header field X-Decimal-Separator. The page's tables
// merge every file of a language into one object keyed by the German. The
// launcher's table is a shell function put where the template has the line
// "# %TEXTS%".
//
// Takes msgid/msgstr pairs with their C escapes; leaves out entries marked
// fuzzy and untranslated ones, which then stay German.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Pair {
    std::string id;
    std::string str;
};

struct PoFile {
    std::string language;  // the file's name without ".po"
    std::string header;    // the msgstr of the empty msgid
    std::vector<Pair> pairs;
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

bool readPo(const fs::path& path, PoFile& po) {
    std::ifstream in(path);
    if (!in) return false;
    po.language = path.stem().string();
    std::string line;
    Pair current;
    std::string* target = nullptr;
    bool fuzzy = false;
    bool seen = false;
    const auto finish = [&] {
        if (seen && current.id.empty()) po.header = current.str;
        if (!current.id.empty() && !current.str.empty() && !fuzzy) po.pairs.push_back(current);
        current = {};
        target = nullptr;
        fuzzy = false;
        seen = false;
    };
    while (std::getline(in, line)) {
        // A comment or a msgid after a msgstr begins the next entry.
        const bool starts = line.rfind("#", 0) == 0 || line.rfind("msgid ", 0) == 0;
        if (starts && target == &current.str) finish();
        if (line.rfind("msgid ", 0) == 0) {
            target = &current.id;
            seen = true;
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

// The value of a header field ("X-Decimal-Separator: ,"), empty if absent.
std::string headerField(const std::string& header, const std::string& name) {
    std::istringstream lines(header);
    std::string line;
    while (std::getline(lines, line))
        if (line.rfind(name + ":", 0) == 0) {
            const std::size_t value = line.find_first_not_of(' ', name.size() + 1);
            return value == std::string::npos ? std::string() : line.substr(value);
        }
    return {};
}

std::string quoted(const std::string& s) {
    std::ostringstream out;
    out << '"';
    for (const char c : s) {
        if (c == '"' || c == '\\')
            out << '\\' << c;
        else if (c == '\n')
            out << "\\n";
        else if (c == '\t')
            out << "\\t";
        else
            out << c;
    }
    out << '"';
    return out.str();
}

std::string shellQuoted(const std::string& s) {
    std::string out = "'";
    for (const char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

bool cppTable(const std::vector<PoFile>& files, const std::string& table, const std::string& header,
              std::string& code) {
    std::ostringstream out;
    out << "// Made by po2cpp from the .po files; edit those, not this.\n"
        << "#include \"" << header << "\"\n\nnamespace kf {\n\nnamespace {\n";
    std::ostringstream list;
    for (std::size_t i = 0; i < files.size(); ++i) {
        const PoFile& po = files[i];
        const std::string decimal = headerField(po.header, "X-Decimal-Separator");
        if (decimal.size() != 1) {
            std::cerr << "po2cpp: " << po.language << ".po: its header needs \"X-Decimal-Separator: ,\" (or \".\")\n";
            return false;
        }
        for (std::size_t j = 0; j < i; ++j)
            if (files[j].language == po.language) {
                std::cerr << "po2cpp: two files for the language " << po.language << "\n";
                return false;
            }
        std::string texts = "{}";
        if (!po.pairs.empty()) {
            texts = "texts" + std::to_string(i);
            out << "constexpr Translation " << texts << "[] = {\n";
            for (const Pair& p : po.pairs) out << "    {" << quoted(p.id) << ", " << quoted(p.str) << "},\n";
            out << "};\n";
        }
        list << "    {" << quoted(po.language) << ", '" << (decimal == "'" ? "\\'" : decimal) << "', " << texts
             << "},\n";
    }
    out << "\n}  // namespace\n\nstd::span<const Catalogue> " << table << "() {\n";
    if (files.empty()) {
        out << "    return {};\n";
    } else {
        out << "    static constexpr Catalogue catalogues[] = {\n" << list.str() << "    };\n    return catalogues;\n";
    }
    out << "}\n\n}  // namespace kf\n";
    code = out.str();
    return true;
}

// Every language's texts, the files of one language merged.
std::map<std::string, std::map<std::string, std::string>> merged(const std::vector<PoFile>& files) {
    std::map<std::string, std::map<std::string, std::string>> languages;
    for (const PoFile& po : files) {
        auto& texts = languages[po.language];
        for (const Pair& p : po.pairs) texts[p.id] = p.str;
    }
    return languages;
}

std::string jsonObject(const std::vector<PoFile>& files) {
    std::ostringstream out;
    out << "{";
    const char* comma = "";
    for (const auto& [language, texts] : merged(files)) {
        out << comma << "\n  " << quoted(language) << ": {";
        const char* inner = "";
        for (const auto& [german, foreign] : texts) {
            out << inner << "\n    " << quoted(german) << ": " << quoted(foreign);
            inner = ",";
        }
        out << "\n  }";
        comma = ",";
    }
    out << "\n}";
    return out.str();
}

std::string jsModule(const std::vector<PoFile>& files) {
    return "// Made by po2cpp from the page's .po files; edit those, not this.\n"
           "// The page's texts by language, keyed by the German.\n"
           "export const TEXTS = " +
           jsonObject(files) + ";\n";
}

bool shellScript(const std::vector<PoFile>& files, const std::string& templatePath, std::string& script) {
    std::ifstream in(templatePath);
    if (!in) {
        std::cerr << "po2cpp: cannot read " << templatePath << "\n";
        return false;
    }
    std::ostringstream table;
    const auto languages = merged(files);
    table << "# The texts by language, keyed by the German (made by po2cpp from\n"
          << "# po/start/*.po). kf_text CODE GERMAN writes the text.\n"
          << "kf_languages=" << shellQuoted([&] {
                 std::string codes;
                 for (const auto& entry : languages) codes += (codes.empty() ? "" : " ") + entry.first;
                 return codes;
             }())
          << "\nkf_text() {\n    case $1 in\n";
    for (const auto& [language, texts] : languages) {
        table << "    " << shellQuoted(language) << ")\n        case $2 in\n";
        for (const auto& [german, foreign] : texts)
            table << "        " << shellQuoted(german) << ")\n            printf '%s' " << shellQuoted(foreign)
                  << "\n            return ;;\n";
        table << "        esac ;;\n";
    }
    table << "    esac\n    printf '%s' \"$2\"\n}\n";
    std::ostringstream out;
    std::string line;
    bool placed = false;
    while (std::getline(in, line)) {
        if (line == "# %TEXTS%") {
            out << table.str();
            placed = true;
        } else {
            out << line << "\n";
        }
    }
    if (!placed) {
        std::cerr << "po2cpp: " << templatePath << " has no line \"# %TEXTS%\"\n";
        return false;
    }
    script = out.str();
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::cerr
            << "usage: po2cpp OUT.cpp|OUT.js|OUT.json [--table NAME --header PATH] [--shell TEMPLATE] FILE.po...\n";
        return 2;
    }
    const fs::path outPath = argv[1];
    std::string table = "translationCatalogues";
    std::string header = "core/texts.h";
    std::string shellTemplate;
    int first = 2;
    for (; first + 1 < argc; first += 2) {
        const std::string option = argv[first];
        if (option == "--table")
            table = argv[first + 1];
        else if (option == "--header")
            header = argv[first + 1];
        else if (option == "--shell")
            shellTemplate = argv[first + 1];
        else
            break;
    }
    std::vector<PoFile> files;
    for (int i = first; i < argc; ++i) {
        const fs::path path = argv[i];
        if (path.extension() != ".po") {
            std::cerr << "po2cpp: " << path.string() << ": expected a file <language>.po\n";
            return 2;
        }
        files.emplace_back();
        if (!readPo(path, files.back())) {
            std::cerr << "po2cpp: cannot read " << path.string() << "\n";
            return 1;
        }
    }

    std::string text;
    if (!shellTemplate.empty()) {
        if (!shellScript(files, shellTemplate, text)) return 1;
    } else if (outPath.extension() == ".js") {
        text = jsModule(files);
    } else if (outPath.extension() == ".json") {
        text = jsonObject(files) + "\n";
    } else if (!cppTable(files, table, header, text)) {
        return 1;
    }

    // Written only when changed, so that a build after touching nothing
    // recompiles nothing.
    std::ifstream old(outPath, std::ios::binary);
    std::stringstream before;
    before << old.rdbuf();
    if (!old || before.str() != text) {
        old.close();
        std::ofstream out(outPath, std::ios::binary | std::ios::trunc);
        out << text;
        if (!out) return 1;
    }
    if (!shellTemplate.empty()) {
        std::error_code ec;
        fs::permissions(outPath,
                        fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec | fs::perms::others_read |
                            fs::perms::others_exec,
                        ec);
    }
    return 0;
}
