#include "shell/ansi_text.h"

#include <climits>

#include "platform/utf16.h"

namespace morvish {

std::string ansiToUtf8(Platform& platform, std::string_view ansi) {
    if (ansi.empty() || ansi.size() > INT_MAX / 2) return {};
    const int byteCount = static_cast<int>(ansi.size());
    // One UTF-16 unit per byte at most, in every ANSI code page.
    std::u16string wide(ansi.size(), u'\0');
    const int length = platform.multiByteToWideChar(ansi.data(), byteCount, wide.data(), byteCount);
    if (length <= 0) return {};
    wide.resize(static_cast<std::size_t>(length));
    return toUtf8(wide);
}

}  // namespace morvish
