/*
 * Turns a skin file into a SkinScheme. loadSkinScheme checks the password, readSkinFile reads at
 * most kMaxSkinFileBytes, and parseSkin checks the whole text as strict UTF-8, drops one leading
 * byte order mark, splits lines, rejects control characters, requires the magic line first and
 * collects `key = value` entries into a sorted map. schemeFromEntries then takes the three
 * required colours, the optional caption colour and the optional font from that map. A failure at
 * any step gives no scheme at all, never a partial one.
 */
#include "skin_format.h"

#include <cstdio>
#include <map>
#include <memory>
#include <string_view>

namespace skin {

// Equality looks only at the three channels.
bool operator==(const SkinColour& left, const SkinColour& right)
{
    return left.red == right.red && left.green == right.green && left.blue == right.blue;
}

namespace {

// Compared with the first line after blanks are trimmed, so "  MORVISH-SKIN 1\t" also matches.
constexpr std::string_view kMagicLine = "MORVISH-SKIN 1";
constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

using SkinEntries = std::map<std::string, std::string, std::less<>>;

// How many UTF-16 units the text needs; nothing when it is not strict UTF-8
// (no overlong forms, no surrogates, nothing above U+10FFFF).
std::optional<std::size_t> utf16Length(std::string_view text)
{
    // Counts UTF-16 units, not code points or bytes. Example: "é" is C3 A9; the lead gives length
    // 2 and payload 3, and (3 << 6) | 0x29 = 0xE9, which is at least 0x80, so it counts as 1 unit.
    std::size_t units = 0;
    std::size_t at = 0;
    while (at < text.size()) {
        const auto lead = static_cast<unsigned char>(text[at]);
        // The lead byte gives the sequence length, its own payload bits and
        // the smallest code point that length may carry.
        std::size_t length = 1;
        std::uint32_t codePoint = lead;
        std::uint32_t smallest = 0;
        if ((lead & 0xE0) == 0xC0) {
            length = 2;
            codePoint = lead & 0x1Fu;
            smallest = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3;
            codePoint = lead & 0x0Fu;
            smallest = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4;
            codePoint = lead & 0x07u;
            smallest = 0x10000;
        } else if (lead >= 0x80) {
            return std::nullopt;
        }
        // A sequence cut off by the end of the text is rejected rather than read past the end.
        if (text.size() - at < length) return std::nullopt;
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[at + k]);
            if ((next & 0xC0) != 0x80) return std::nullopt;
            codePoint = (codePoint << 6) | (next & 0x3Fu);
        }
        // Catches overlong forms: C0 80 decodes to 0, which is below the smallest value of 0x80
        // for two bytes.
        if (codePoint < smallest || codePoint > 0x10FFFF) return std::nullopt;
        if (codePoint >= 0xD800 && codePoint <= 0xDFFF) return std::nullopt;
        // Code points from U+10000 up need a surrogate pair, so they count as two units.
        units += codePoint >= 0x10000 ? 2 : 1;
        at += length;
    }
    return units;
}

bool isBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
    return text;
}

// Lines end in LF or CR LF; the CR of a CR LF pair is not part of the line.
std::vector<std::string_view> splitLines(std::string_view text)
{
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // A CR is dropped only when an LF follows it; a CR at the very end of the text stays in
        // the line, and hasControlCharacter then rejects the file.
        if (end != std::string_view::npos && !line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back(line);
        // A final LF leaves the text empty, so no empty last line is added.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    }
    return lines;
}

bool hasControlCharacter(std::string_view line)
{
    for (char c : line) {
        const auto byte = static_cast<unsigned char>(c);
        // Tab is the only control character allowed, because trimmed treats it as a blank; DEL is
        // refused as well.
        if ((byte < 0x20 && c != '\t') || byte == 0x7F) return true;
    }
    return false;
}

bool isKey(std::string_view key)
{
    if (key.empty()) return false;
    for (char c : key) {
        // Only lowercase letters are allowed, so "Window.Background" makes the whole file fail
        // rather than being ignored.
        const bool allowed = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' || c == '_' || c == '-';
        if (!allowed) return false;
    }
    return true;
}

// Every line after the magic one: blank, a `#` comment, or `key = value`.
// Anything else, or a key given twice, makes the whole file unusable.
std::optional<SkinEntries> readEntries(const std::vector<std::string_view>& lines)
{
    SkinEntries entries;
    // Starts at 1 because the magic line was already checked by parseSkin.
    for (std::size_t index = 1; index < lines.size(); ++index) {
        const std::string_view line = trimmed(lines[index]);
        if (line.empty() || line.front() == '#') continue;
        // The split is at the first '=', so the value may hold more: "a = b=c" gives key "a" and
        // value "b=c".
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos) return std::nullopt;
        const std::string_view key = trimmed(line.substr(0, equals));
        const std::string_view value = trimmed(line.substr(equals + 1));
        if (!isKey(key)) return std::nullopt;
        // A repeated key fails the whole file instead of one value silently winning. Empty values
        // get through here and are judged by the parser of each key.
        if (!entries.emplace(std::string(key), std::string(value)).second) return std::nullopt;
    }
    return entries;
}

std::optional<std::uint8_t> hexDigit(char c)
{
    if (c >= '0' && c <= '9') return static_cast<std::uint8_t>(c - '0');
    if (c >= 'a' && c <= 'f') return static_cast<std::uint8_t>(c - 'a' + 10);
    if (c >= 'A' && c <= 'F') return static_cast<std::uint8_t>(c - 'A' + 10);
    return std::nullopt;
}

std::optional<std::uint8_t> hexByte(std::string_view twoDigits)
{
    // Callers always pass two characters, taken from a value already checked to be seven long.
    const auto high = hexDigit(twoDigits[0]);
    const auto low = hexDigit(twoDigits[1]);
    if (!high || !low) return std::nullopt;
    // For "7f": 7 * 16 + 15 = 127.
    return static_cast<std::uint8_t>(*high * 16 + *low);
}

// `#RRGGBB`, hexadecimal digits in either case.
std::optional<SkinColour> parseColour(std::string_view value)
{
    if (value.size() != 7 || value[0] != '#') return std::nullopt;
    const auto red = hexByte(value.substr(1, 2));
    const auto green = hexByte(value.substr(3, 2));
    const auto blue = hexByte(value.substr(5, 2));
    if (!red || !green || !blue) return std::nullopt;
    return SkinColour{*red, *green, *blue};
}

std::optional<int> parseFontPoints(std::string_view value)
{
    // At most three digits keeps the sum far from int overflow; "012" parses as 12 and then passes
    // the 6 to 72 range.
    if (value.empty() || value.size() > 3) return std::nullopt;
    int points = 0;
    for (char c : value) {
        if (c < '0' || c > '9') return std::nullopt;
        points = points * 10 + (c - '0');
    }
    if (points < kMinFontPoints || points > kMaxFontPoints) return std::nullopt;
    return points;
}

std::optional<std::string> parseFontFace(std::string_view value)
{
    const auto units = utf16Length(value);
    // Measured in UTF-16 units because that is what the face name takes up in a LOGFONT. An empty
    // face is refused.
    if (!units || *units == 0 || *units > kMaxFontFaceUnits) return std::nullopt;
    return std::string(value);
}

const std::string* findEntry(const SkinEntries& entries, std::string_view key)
{
    const auto found = entries.find(key);
    return found == entries.end() ? nullptr : &found->second;
}

std::optional<SkinColour> requiredColour(const SkinEntries& entries, std::string_view key)
{
    const std::string* value = findEntry(entries, key);
    if (value == nullptr) return std::nullopt;
    return parseColour(*value);
}

// Face alone means kDefaultFontPoints; a size without a face is an error.
bool readFont(const SkinEntries& entries, SkinScheme& scheme)
{
    const std::string* face = findEntry(entries, "font.face");
    const std::string* size = findEntry(entries, "font.size");
    // Without a face the scheme has no font, which is valid only if no size was given either.
    if (face == nullptr) return size == nullptr;
    SkinFont font;
    const auto parsedFace = parseFontFace(*face);
    if (!parsedFace) return false;
    font.face = *parsedFace;
    if (size != nullptr) {
        const auto points = parseFontPoints(*size);
        if (!points) return false;
        font.points = *points;
    }
    scheme.font = font;
    return true;
}

std::optional<SkinScheme> schemeFromEntries(const SkinEntries& entries)
{
    const auto background = requiredColour(entries, "window.background");
    const auto text = requiredColour(entries, "text.colour");
    const auto frame = requiredColour(entries, "groupbox.frame");
    if (!background || !text || !frame) return std::nullopt;

    SkinScheme scheme;
    scheme.windowBackground = *background;
    scheme.textColour = *text;
    scheme.groupBoxFrame = *frame;
    // The caption defaults to the text colour and is overwritten only when groupbox.caption
    // parses.
    scheme.groupBoxCaption = *text;
    if (const std::string* caption = findEntry(entries, "groupbox.caption")) {
        const auto colour = parseColour(*caption);
        if (!colour) return std::nullopt;
        scheme.groupBoxCaption = *colour;
    }
    if (!readFont(entries, scheme)) return std::nullopt;
    return scheme;
}

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

}  // namespace

std::optional<SkinScheme> parseSkin(const std::vector<std::uint8_t>& bytes)
{
    // Checked again here, since callers may pass bytes that did not come through readSkinFile.
    if (bytes.size() > kMaxSkinFileBytes) return std::nullopt;
    std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    // The UTF-8 check runs before the byte order mark is removed; the mark is itself valid UTF-8,
    // so this order is harmless.
    if (!utf16Length(text)) return std::nullopt;
    if (text.substr(0, kUtf8ByteOrderMark.size()) == kUtf8ByteOrderMark) text.remove_prefix(kUtf8ByteOrderMark.size());

    const std::vector<std::string_view> lines = splitLines(text);
    for (std::string_view line : lines) {
        if (hasControlCharacter(line)) return std::nullopt;
    }
    // The magic line must be the very first line, even before blank lines or comments.
    if (lines.empty() || trimmed(lines.front()) != kMagicLine) return std::nullopt;

    const auto entries = readEntries(lines);
    if (!entries) return std::nullopt;
    return schemeFromEntries(*entries);
}

std::optional<std::vector<std::uint8_t>> readSkinFile(const char* path)
{
    if (path == nullptr || *path == '\0') return std::nullopt;
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path, "rb"));
    if (!file) return std::nullopt;

    // One byte more than allowed tells an oversized file from one of exactly the limit.
    std::vector<std::uint8_t> bytes(kMaxSkinFileBytes + 1);
    const std::size_t count = std::fread(bytes.data(), 1, bytes.size(), file.get());
    // A count above the limit can only come from the extra byte, which means the file is too
    // large.
    if (std::ferror(file.get()) || count > kMaxSkinFileBytes) return std::nullopt;
    bytes.resize(count);
    return bytes;
}

bool isAcceptedPassword(const char* password)
{
    // Only a null or empty password is accepted.
    return password == nullptr || *password == '\0';
}

std::optional<SkinScheme> loadSkinScheme(const char* path, const char* password)
{
    // The password is checked first, so a refused password never opens the file.
    if (!isAcceptedPassword(password)) return std::nullopt;
    const auto bytes = readSkinFile(path);
    if (!bytes) return std::nullopt;
    return parseSkin(*bytes);
}

}  // namespace skin
