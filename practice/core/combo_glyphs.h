#pragma once
// The few characters of the combo text, "连击" and the digits, as small bitmaps of our own, so
// the painter draws the text without a font engine. Each glyph is rows of '#' (ink) and '.'.

#include <string>
#include <vector>

namespace practice {

struct Glyph {
    int width = 0;
    int height = 0;
    std::vector<std::string> rows;

    bool ink(int x, int y) const { return rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] == '#'; }
};

// 16 x 16 each.
const Glyph& lianGlyph();  // 连
const Glyph& jiGlyph();    // 击
// 5 x 7; `digit` 0 to 9.
const Glyph& digitGlyph(int digit);

}  // namespace practice
