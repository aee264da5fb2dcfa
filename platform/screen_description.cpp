#include "platform/screen_description.h"

#include <algorithm>

namespace kf {

namespace {

bool contains(const DescribedRect& r, int x, int y) { return r.x1 <= x && x <= r.x2 && r.y1 <= y && y <= r.y2; }

// A character counts where its whole 8x8 cell lies.
bool cellInside(const DescribedRect& r, int x, int y) { return contains(r, x, y) && contains(r, x + 7, y + 7); }

bool cellTouches(const DescribedRect& r, int x, int y) {
    return x <= r.x2 && r.x1 <= x + 7 && y <= r.y2 && r.y1 <= y + 7;
}

}  // namespace

void DialogTextCells::write(int x, int y, const Text& text, bool erases) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const std::pair<int, int> cell{y, x + 8 * static_cast<int>(i)};
        if (erases)
            cells_.erase(cell);
        else
            cells_[cell] = text[i];
    }
}

std::vector<PlacedText> DialogTextCells::inside(const DescribedRect& area,
                                                const std::vector<DescribedRect>& excluded) const {
    std::vector<PlacedText> texts;
    Text current;
    int row = 0, next = 0;
    auto finish = [&] {
        const auto first = current.find_first_not_of(' ');
        // A row of underscores underlines the text above it and says nothing.
        if (first != Text::npos && current.find_first_not_of(" _") != Text::npos) {
            const int left = next - 8 * static_cast<int>(current.size() - first);
            texts.push_back({current.substr(first, current.find_last_not_of(' ') - first + 1), left, row});
        }
        current.clear();
    };
    for (const auto& [cell, ch] : cells_) {
        const int y = cell.first, x = cell.second;
        if (!cellInside(area, x, y)) continue;
        if (std::any_of(excluded.begin(), excluded.end(), [&](const DescribedRect& r) { return cellTouches(r, x, y); }))
            continue;
        if (!current.empty() && (y != row || x != next)) finish();
        current.push_back(ch);
        row = y;
        next = x + 8;
    }
    finish();
    return texts;
}

}  // namespace kf
