/*
 * Converts window text between UTF-16 and a named ANSI code page through iconv, turning anything
 * the code page cannot hold into '?'. Converter owns one iconv descriptor per call and reports
 * where a conversion stopped. toAnsi feeds it one character at a time, so each unconvertible
 * character, a surrogate pair included, becomes exactly one '?'. fromAnsi converts the whole byte
 * string and, at each byte that opens no character, emits '?' and resumes one byte later.
 */
#include "fake/fake_code_page.h"

#include <iconv.h>

#include <cerrno>
#include <stdexcept>
#include <vector>

namespace morvish::fake {

namespace {

// One iconv conversion descriptor, closed on the way out.
class Converter {
public:
    Converter(const std::string& to, const std::string& from) : cd_(iconv_open(to.c_str(), from.c_str())) {
        // iconv_open reports an unknown code page name as (iconv_t)-1.
        if (cd_ == reinterpret_cast<iconv_t>(-1)) throw std::invalid_argument("no conversion " + from + " -> " + to);
    }
    ~Converter() { iconv_close(cd_); }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    // Converts as much of [in, in + size) as it can; returns false at a
    // sequence it cannot convert, with `in`/`size` at that sequence.
    bool convert(const char*& in, std::size_t& size, std::string& out) {
        // Sized from the input: four output bytes per input byte, plus 16.
        std::vector<char> buffer(4 * size + 16);
        char* inPtr = const_cast<char*>(in);
        char* outPtr = buffer.data();
        std::size_t outLeft = buffer.size();
        const std::size_t result = iconv(cd_, &inPtr, &size, &outPtr, &outLeft);
        // Whatever was converted before a stop is kept, so callers get the good prefix.
        out.append(buffer.data(), buffer.size() - outLeft);
        in = inPtr;
        // errno is read only when iconv returned -1; E2BIG means the output buffer filled, not bad
        // input, so it counts as progress.
        return result != static_cast<std::size_t>(-1) || errno == E2BIG;
    }

private:
    iconv_t cd_;
};

std::size_t unitsOfCharacterAt(std::u16string_view text, std::size_t i) {
    // A high surrogate followed by a low one is one character of two units; a lone surrogate
    // counts as one unit and fails to convert.
    const bool pair = text[i] >= 0xD800 && text[i] < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
                      text[i + 1] < 0xE000;
    return pair ? 2 : 1;
}

}  // namespace

std::string toAnsi(std::u16string_view text, const std::string& codePage) {
    Converter converter(codePage, "UTF-16LE");
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t units = unitsOfCharacterAt(text, i);
        std::string utf16le;
        for (std::size_t k = 0; k < units; ++k) {
            // Written little-endian, low byte first: 0x00E9 becomes bytes E9 00.
            utf16le.push_back(static_cast<char>(text[i + k] & 0xFF));
            utf16le.push_back(static_cast<char>(text[i + k] >> 8));
        }
        const char* in = utf16le.data();
        std::size_t size = utf16le.size();
        std::string converted;
        // On failure any partial output is dropped and the whole character, both halves of a pair
        // included, becomes a single '?'.
        out += converter.convert(in, size, converted) ? converted : std::string("?");
        i += units;
    }
    return out;
}

std::u16string fromAnsi(std::string_view bytes, const std::string& codePage) {
    Converter converter("UTF-16LE", codePage);
    std::string utf16le;
    const char* in = bytes.data();
    std::size_t size = bytes.size();
    while (size > 0) {
        // A failed convert leaves in/size at the offending byte; an incomplete sequence at the end
        // fails the same way and is skipped byte by byte.
        if (converter.convert(in, size, utf16le)) continue;
        utf16le += "?";  // a byte that opens no character of the code page
        // The '?' goes in as its two UTF-16LE bytes.
        utf16le.push_back('\0');
        ++in;
        --size;
    }
    std::u16string out;
    // Pairs bytes back into units, low byte first; an odd final byte would be dropped.
    for (std::size_t i = 0; i + 1 < utf16le.size(); i += 2) {
        out.push_back(static_cast<char16_t>(static_cast<unsigned char>(utf16le[i]) |
                                            static_cast<unsigned char>(utf16le[i + 1]) << 8));
    }
    return out;
}

}  // namespace morvish::fake
