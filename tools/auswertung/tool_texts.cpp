#include "tools/auswertung/tool_texts.h"

#include <algorithm>
#include <cstdio>

#include "platform/text.h"

namespace kf {

std::string ToolTexts::tr(std::string_view german) const {
    if (const Catalogue* catalogue = catalogueOf(auswertungCatalogues(), language))
        for (const Translation& t : catalogue->texts)
            if (german == t.german) return t.foreign;
    return std::string(german);
}

std::string ToolTexts::tr(std::string_view german, std::initializer_list<std::string> values) const {
    std::string text = tr(german);
    std::size_t at = 0;
    for (const std::string& value : values) {
        at = text.find("%s", at);
        if (at == std::string::npos) break;
        text.replace(at, 2, value);
        at += value.size();
    }
    return text;
}

// The tool's own word first: it has room for "alpha particle" where the
// program's screen has "α particle".
std::string ToolTexts::name(std::string_view germanCp437) const {
    const std::string german = utf8FromCp437(germanCp437);
    const std::string own = tr(german);
    return own != german ? own : utf8FromCp437(translate(language, german));
}

std::string ToolTexts::decimal(std::string printed) const {
    const Catalogue* catalogue = catalogueOf(auswertungCatalogues(), language);
    std::replace(printed.begin(), printed.end(), '.', catalogue ? catalogue->decimal : ',');
    return printed;
}

std::string ToolTexts::number(double value, const char* pattern) const {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, pattern, value);
    std::string text = decimal(buffer);
    if (text.starts_with('-')) text = "−" + text.substr(1);
    return text;
}

}  // namespace kf
