// findText on an arbitrary text and fragment, against a plain reference: the
// first character boundary (every byte of 0x80 or above opening a two-byte
// character) where the fragment's bytes follow.
//
// Input: one length byte, that many bytes of fragment (as many as there are),
// and the rest is the text.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "fuzz_check.h"
#include "gamewin/window_finder.h"

namespace {

using morvish::fuzz::require;

std::int32_t firstMatchOnBoundary(const std::string& text, const std::string& fragment) {
    const std::size_t n = text.size();
    const std::size_t m = fragment.size();
    for (std::size_t p = 0; p < n; p += static_cast<unsigned char>(text[p]) >= 0x80 ? 2 : 1) {
        if (m <= n - p && text.compare(p, m, fragment) == 0) return static_cast<std::int32_t>(p + 1);
    }
    return -1;
}

bool onBoundary(const std::string& text, std::size_t offset) {
    std::size_t p = 0;
    while (p < offset) p += static_cast<unsigned char>(text[p]) >= 0x80 ? 2 : 1;
    return p == offset;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::size_t fragmentLength = data[0] < size - 1 ? data[0] : size - 1;
    const std::string fragment(reinterpret_cast<const char*>(data + 1), fragmentLength);
    const std::string text(reinterpret_cast<const char*>(data + 1 + fragmentLength), size - 1 - fragmentLength);

    const std::int32_t found = morvish::findText(text, fragment);
    const auto n = static_cast<std::int64_t>(text.size());
    const auto m = static_cast<std::int64_t>(fragment.size());

    if (m == 0) {
        require(found == (n > 0 ? 1 : -1), "an empty fragment gives 1 in a non-empty text, else -1");
        return 0;
    }
    require(found == -1 || (found >= 1 && found <= n - m + 1), "a position lies within 1..n-m+1");
    if (found != -1) {
        const auto offset = static_cast<std::size_t>(found - 1);
        require(std::memcmp(text.data() + offset, fragment.data(), fragment.size()) == 0,
                "the bytes at the position are the fragment's");
        require(onBoundary(text, offset), "a match begins on a character boundary");
    }
    require(found == firstMatchOnBoundary(text, fragment), "the position is the first match on a boundary");

    // A fragment cut from the text at a boundary is always found, at or before the cut.
    if (n > 0) {
        const std::size_t from = static_cast<std::size_t>(data[0]) % text.size();
        if (onBoundary(text, from)) {
            const std::string piece = text.substr(from, fragment.size());
            const std::int32_t pieceAt = morvish::findText(text, piece);
            require(pieceAt >= 1 && pieceAt <= static_cast<std::int32_t>(from + 1), "a piece of the text is found");
        }
    }
    return 0;
}
