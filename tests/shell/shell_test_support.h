// What the shell's tests share: a fake program environment in which start-up
// succeeds (the skin engine next to the program, an icon file among the
// resources), icon files built to order, and a way to run code up to the end
// of the process.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "fake/fake_platform.h"
#include "shell/process_state.h"
#include "shell/resource_ids.h"

namespace morvish::shell_test {

inline const std::string kProgramDirectory = "C:\\Games\\Morvish";
inline const std::string kSkinPath = kProgramDirectory + "\\SkinH_EL.dll";

// One image of an icon file: a DIB of `size` x `size` pixels at `bitCount`
// bits per pixel; `colourCount` is what its directory entry says (0 = 256 or more).
struct IconImageShape {
    int size = 16;
    int colourCount = 16;
    int bitCount = 4;
};

inline void putU16(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t value) {
    out[at] = static_cast<std::uint8_t>(value);
    out[at + 1] = static_cast<std::uint8_t>(value >> 8);
}

inline void putU32(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t value) {
    putU16(out, at, value & 0xFFFF);
    putU16(out, at + 2, value >> 16);
}

// A DIB icon image whose header, colour table, colour bits and mask all fit;
// the first pixel byte is `marker`, so a test can tell the images apart.
inline std::vector<std::uint8_t> iconImage(const IconImageShape& shape, std::uint8_t marker = 0) {
    const std::uint32_t tableEntries = shape.bitCount <= 8 ? 1u << shape.bitCount : 0u;
    const std::uint32_t colourStride = (static_cast<std::uint32_t>(shape.size * shape.bitCount) + 31) / 32 * 4;
    const std::uint32_t maskStride = (static_cast<std::uint32_t>(shape.size) + 31) / 32 * 4;
    const std::size_t bitsAt = 40 + tableEntries * 4;
    std::vector<std::uint8_t> image(bitsAt + (colourStride + maskStride) * static_cast<std::uint32_t>(shape.size));
    putU32(image, 0, 40);
    putU32(image, 4, static_cast<std::uint32_t>(shape.size));
    putU32(image, 8, static_cast<std::uint32_t>(shape.size * 2));
    putU16(image, 12, 1);
    putU16(image, 14, static_cast<std::uint32_t>(shape.bitCount));
    image[bitsAt] = marker;
    return image;
}

// An icon file with one image per shape, the images in directory order; image
// i carries the marker i + 1.
inline std::vector<std::uint8_t> iconFile(const std::vector<IconImageShape>& shapes) {
    std::vector<std::uint8_t> file(6 + 16 * shapes.size());
    putU16(file, 2, 1);
    putU16(file, 4, static_cast<std::uint32_t>(shapes.size()));
    for (std::size_t i = 0; i < shapes.size(); ++i) {
        const std::vector<std::uint8_t> image = iconImage(shapes[i], static_cast<std::uint8_t>(i + 1));
        const std::size_t entry = 6 + 16 * i;
        file[entry] = static_cast<std::uint8_t>(shapes[i].size);
        file[entry + 1] = static_cast<std::uint8_t>(shapes[i].size);
        file[entry + 2] = static_cast<std::uint8_t>(shapes[i].colourCount);
        putU16(file, entry + 4, 1);
        putU16(file, entry + 6, static_cast<std::uint32_t>(shapes[i].bitCount));
        putU32(file, entry + 8, static_cast<std::uint32_t>(image.size()));
        putU32(file, entry + 12, static_cast<std::uint32_t>(file.size()));
        file.insert(file.end(), image.begin(), image.end());
    }
    return file;
}

// The program's own icon file as the tests use it: 16 x 16 in 16 colours, then 32 x 32.
inline std::vector<std::uint8_t> programIconFile() { return iconFile({{16, 16, 4}, {32, 16, 4}}); }

// Runs `code` until the process would end; the exit code, or nothing when it returned.
template <typename Code>
std::optional<std::uint32_t> exitCodeOf(Code&& code) {
    try {
        code();
    } catch (const fake::ProcessExited& exited) {
        return exited.code;
    }
    return std::nullopt;
}

inline constexpr std::uint32_t kExitCodeMinusOne = 0xFFFFFFFFu;

// A fake machine on which the program starts normally.
class ShellTest : public ::testing::Test {
protected:
    ShellTest() {
        platform.loadableLibraries[kSkinPath] = {"SkinH_Attach_Ex"};
        platform.rcdataResources[MORVISH_ICON_FILE] = programIconFile();
    }

    // The calls' names, in order, that are among `names`.
    std::vector<std::string> callsAmong(const std::vector<std::string>& names) const {
        std::vector<std::string> found;
        for (const auto& call : platform.calls) {
            for (const auto& name : names) {
                if (call.name == name) found.push_back(call.name);
            }
        }
        return found;
    }

    const fake::RecordedCall* firstCall(const std::string& name) const {
        const std::size_t at = platform.indexOfCall(name);
        return at < platform.calls.size() ? &platform.calls[at] : nullptr;
    }

    fake::FakePlatform platform;
    ProcessState state{platform};
};

}  // namespace morvish::shell_test
