/*
 * Rectangle helpers for the layout. intersection returns the overlap, or an all-zero rectangle
 * when there is none. unionOf skips empty inputs, so an empty rectangle never stretches a union
 * toward the origin.
 */
#include "twin_layout.h"

#include <algorithm>

namespace practice {

PixelRect intersection(const PixelRect& a, const PixelRect& b) {
    PixelRect common{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                     std::min(a.bottom, b.bottom)};
    return common.empty() ? PixelRect{} : common;
}

PixelRect unionOf(const PixelRect& a, const PixelRect& b) {
    if (a.empty()) return b;
    if (b.empty()) return a;
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
            std::max(a.bottom, b.bottom)};
}

}  // namespace practice
