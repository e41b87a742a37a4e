// The skin file: a small line-based text format ("MORVISH-SKIN 1", then
// `key = value` lines). Plain C++ so that it builds and is tested natively;
// the Windows half of the engine only sees the parsed SkinScheme.
#ifndef MORVISH_SKIN_SKIN_FORMAT_H
#define MORVISH_SKIN_SKIN_FORMAT_H

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace skin {

// A skin file larger than this is not ours: refuse it before parsing.
constexpr std::size_t kMaxSkinFileBytes = 64 * 1024;

// Face names longer than this do not fit a LOGFONT (32 UTF-16 units with the terminator).
constexpr std::size_t kMaxFontFaceUnits = 31;
constexpr int kMinFontPoints = 6;
constexpr int kMaxFontPoints = 72;
constexpr int kDefaultFontPoints = 9;

struct SkinColour {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
};

bool operator==(const SkinColour& left, const SkinColour& right);

struct SkinFont {
    std::string face;  // UTF-8
    int points = kDefaultFontPoints;
};

struct SkinScheme {
    SkinColour windowBackground;
    SkinColour textColour;
    SkinColour groupBoxFrame;
    SkinColour groupBoxCaption;    // text.colour unless the file says otherwise
    std::optional<SkinFont> font;  // none: controls keep the font the program gave them
};

// The whole file's bytes in, the scheme out; nothing when the file is not a
// well-formed skin file.
std::optional<SkinScheme> parseSkin(const std::vector<std::uint8_t>& bytes);

// Reads at most kMaxSkinFileBytes; nothing when the file cannot be read or is larger.
// Relative names resolve against the current directory.
std::optional<std::vector<std::uint8_t>> readSkinFile(const char* path);

// Our files are never encrypted: only an empty (or absent) password belongs to them.
bool isAcceptedPassword(const char* password);

std::optional<SkinScheme> loadSkinScheme(const char* path, const char* password);

}  // namespace skin

#endif
