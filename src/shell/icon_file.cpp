/*
 * Picks one image out of an icon file's bytes and turns it into an icon handle. imageCount checks
 * the header and that the whole directory is present, readEntry decodes one directory entry, and
 * imageFits makes sure the chosen image lies inside the bytes before its offset and size reach the
 * platform. selectIconImage makes the choice for one width, and makeIconFromFile tries 16 and then
 * 32 pixels, returning the first handle the platform produces.
 */
#include "shell/icon_file.h"

#include "platform/win32_values.h"

namespace morvish {

namespace {

constexpr std::size_t kHeaderSize = 6;
constexpr std::size_t kEntrySize = 16;
constexpr std::size_t kDibHeaderSize = 40;
constexpr std::uint32_t kIconFormatVersion = 0x00030000;

// Little-endian reads; the caller must already know that the bytes at `at` (and `at + 1`, or up to
// `at + 3`) exist.
std::uint32_t readU16(const std::vector<std::uint8_t>& bytes, std::size_t at) {
    return static_cast<std::uint32_t>(bytes[at]) | static_cast<std::uint32_t>(bytes[at + 1]) << 8;
}

std::uint32_t readU32(const std::vector<std::uint8_t>& bytes, std::size_t at) {
    return readU16(bytes, at) | readU16(bytes, at + 2) << 16;
}

struct DirectoryEntry {
    int width = 0;    // 0 in the file stands for 256
    int colours = 0;  // 0 in the file stands for 256 or more
    std::uint64_t size = 0;
    std::uint64_t offset = 0;
};

// Entry `index` starts 6 + 16 × index bytes in: byte 0 is the width, byte 2 the colour count,
// bytes 8..11 the image size and 12..15 its offset. Index 2, for example, starts at 38, reads its
// size at 46 and its offset at 50; imageCount has already checked that the directory fits.
DirectoryEntry readEntry(const std::vector<std::uint8_t>& file, std::size_t index) {
    const std::size_t at = kHeaderSize + index * kEntrySize;
    DirectoryEntry entry;
    entry.width = file[at] == 0 ? 256 : file[at];
    entry.colours = file[at + 2] == 0 ? 256 : file[at + 2];
    entry.size = readU32(file, at + 8);
    entry.offset = readU32(file, at + 12);
    return entry;
}

// The directory's image count, or 0 when the bytes are not an icon file.
std::size_t imageCount(const std::vector<std::uint8_t>& file) {
    if (file.size() < kHeaderSize) return 0;
    // The first word must be 0 and the second 1, or the bytes are refused.
    if (readU16(file, 0) != 0 || readU16(file, 2) != 1) return 0;
    const std::size_t count = readU16(file, 4);
    if (file.size() < kHeaderSize + count * kEntrySize) return 0;
    return count;
}

bool isPng(const std::vector<std::uint8_t>& file, std::size_t offset, std::size_t size) {
    static const std::uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (size < sizeof signature) return false;
    for (std::size_t i = 0; i < sizeof signature; ++i) {
        if (file[offset + i] != signature[i]) return false;
    }
    return true;
}

// The colour table, colour bits and mask that a DIB image's header promises all fit in its bytes.
bool dibFits(const std::vector<std::uint8_t>& file, std::size_t offset, std::size_t size) {
    // Only the 40-byte header kind is accepted, and its first field must say 40.
    if (size < kDibHeaderSize || readU32(file, offset) != kDibHeaderSize) return false;
    const auto width = static_cast<std::int32_t>(readU32(file, offset + 4));
    // The height field counts colour rows and mask rows together, so it is twice the image height,
    // hence 2..512.
    const auto doubleHeight = static_cast<std::int32_t>(readU32(file, offset + 8));
    const std::uint32_t bitCount = readU16(file, offset + 14);
    const std::uint32_t coloursUsed = readU32(file, offset + 32);
    if (width < 1 || width > 256 || doubleHeight < 2 || doubleHeight > 512) return false;
    if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 16 && bitCount != 24 && bitCount != 32) {
        return false;
    }
    const std::uint64_t height = static_cast<std::uint64_t>(doubleHeight) / 2;
    // With no explicit count, images of 8 bits or fewer carry a full table of 2^bits entries at 4
    // bytes each; deeper images carry none.
    const std::uint64_t tableEntries = coloursUsed != 0 ? coloursUsed : (bitCount <= 8 ? 1u << bitCount : 0u);
    // Rows are padded to whole 32-bit words. A 32-wide 4-bit image has colour rows of
    // (128+31)/32*4 = 16 bytes and mask rows of 4, so its 32 rows take 640 bytes; with a 64-byte
    // table it needs 40+64+640 = 744 bytes. 64-bit arithmetic keeps the sum from overflowing.
    const std::uint64_t colourStride = (static_cast<std::uint64_t>(width) * bitCount + 31) / 32 * 4;
    const std::uint64_t maskStride = (static_cast<std::uint64_t>(width) + 31) / 32 * 4;
    const std::uint64_t needed = kDibHeaderSize + tableEntries * 4 + (colourStride + maskStride) * height;
    return needed <= size;
}

bool imageFits(const std::vector<std::uint8_t>& file, const DirectoryEntry& entry) {
    // Comparing size with file.size() - offset after checking offset keeps offset + size from
    // overflowing.
    if (entry.size == 0 || entry.offset > file.size() || entry.size > file.size() - entry.offset) return false;
    const auto offset = static_cast<std::size_t>(entry.offset);
    const auto size = static_cast<std::size_t>(entry.size);
    return isPng(file, offset, size) || dibFits(file, offset, size);
}

}  // namespace

std::optional<IconImage> selectIconImage(const std::vector<std::uint8_t>& file, int width) {
    const std::size_t count = imageCount(file);
    if (count == 0) return std::nullopt;
    // The last image is the fallback when no entry has the width and 16 or more colours; a width
    // byte of 0 has already become 256.
    DirectoryEntry chosen = readEntry(file, count - 1);
    for (std::size_t index = 0; index < count; ++index) {
        const DirectoryEntry entry = readEntry(file, index);
        if (entry.width == width && entry.colours >= 16) {
            chosen = entry;
            break;
        }
    }
    // Only the chosen image is checked: when it does not fit, no other entry is tried.
    if (!imageFits(file, chosen)) return std::nullopt;
    return IconImage{static_cast<std::size_t>(chosen.offset), static_cast<std::size_t>(chosen.size)};
}

Handle makeIconFromFile(Platform& platform, const std::vector<std::uint8_t>& file) {
    // A width whose selection fails, or whose bytes the platform rejects with handle 0, moves on
    // to 32; an empty vector fails both.
    for (const int width : {16, 32}) {
        const std::optional<IconImage> image = selectIconImage(file, width);
        if (!image) continue;
        // true asks for an icon rather than a cursor, the version is the one
        // CreateIconFromResourceEx expects, and the icon is made at width × width pixels.
        const Handle icon =
            platform.createIconFromResourceEx(file.data() + image->offset, static_cast<std::uint32_t>(image->size),
                                              true, kIconFormatVersion, width, width, win32::LR_DEFAULTCOLOR);
        if (icon != 0) return icon;
    }
    return 0;
}

}  // namespace morvish
