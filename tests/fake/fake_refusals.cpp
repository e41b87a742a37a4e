// The fake's balloons, the newer user32 entries bound at run time, and the
// modules GetModuleHandleW finds.
#include <algorithm>

#include "fake/fake_platform.h"
#include "platform/utf16.h"
#include "platform/win32_values.h"

namespace morvish::fake {

namespace {

// Fake system module handles start here and step by 0x10000 for each module, in the iteration
// order of systemModules. A module's handle therefore depends on its position in that container,
// not on when it was asked for: the third entry gets 0x77020000.
constexpr Handle kSystemModuleBase = 0x77000000;
// An export's address is its module's handle plus this spacing times its index plus one. The first
// export of the module at 0x77000000 gets 0x77000100, so no export address ever equals a module
// handle.
constexpr ProcAddress kSystemExportSpacing = 0x100;

// Reads at most limit units and stops at the first NUL. A fixed-size field that fills its whole
// array is still read only up to its end.
std::string utf16Text(const char16_t* text, std::size_t limit) {
    return toUtf8(std::u16string_view(text, static_cast<std::size_t>(std::find(text, text + limit, u'\0') - text)));
}

}  // namespace

// An unknown name gives 0, the same value the real call gives on failure.
Handle FakePlatform::systemModuleHandle(const std::string& name) const {
    const auto module = systemModules.find(name);
    if (module == systemModules.end()) return 0;
    return kSystemModuleBase + 0x10000 * std::distance(systemModules.begin(), module);
}

// Finds the module by recomputing each name's handle and stops at the first one that matches. Any
// address it hands out is remembered in boundSystemEntries, so the filter calls below can report
// which name the caller really bound. It returns 0 for a null name, an unknown module or a name
// the module does not export.
ProcAddress FakePlatform::systemExport(Handle module, const char* procName) {
    if (procName == nullptr) return 0;
    for (const auto& [name, exports] : systemModules) {
        if (systemModuleHandle(name) != module) continue;
        const auto entry = std::find(exports.begin(), exports.end(), procName);
        if (entry == exports.end()) return 0;
        const ProcAddress address =
            static_cast<ProcAddress>(module) + kSystemExportSpacing * static_cast<ProcAddress>(entry - exports.begin() + 1);
        boundSystemEntries[address] = procName;
        return address;
    }
    return 0;
}

bool FakePlatform::shell_NotifyIconW(std::uint32_t message, const NotifyIconDataW& data) {
    // Only the first 256 units of the info text are recorded. The balloon is kept even when the
    // call is refused, so tests can check what a failed balloon carried.
    shellCall("Shell_NotifyIconW", {static_cast<std::intptr_t>(message), static_cast<std::intptr_t>(data.flags)},
              utf16Text(data.info, 256));
    balloons.push_back(data);
    // Only an icon that is there can show a balloon.
    return message == win32::NIM_MODIFY && trayIcons.count({data.window, data.id}) != 0;
}

bool FakePlatform::changeWindowMessageFilterEx(ProcAddress entry, WindowHandle window, std::uint32_t message,
                                               std::uint32_t action) {
    // The text names the entry that was really called: the test sees a wrong binding.
    shellCall("ChangeWindowMessageFilterEx", {window, static_cast<std::intptr_t>(message),
                                               static_cast<std::intptr_t>(action)},
              boundSystemEntries.count(entry) ? boundSystemEntries.at(entry) : "<unbound>");
    // Only an address handed out by systemExport counts as bound; any other value makes the call
    // fail.
    return boundSystemEntries.count(entry) != 0;
}

bool FakePlatform::changeWindowMessageFilter(ProcAddress entry, std::uint32_t message, std::uint32_t flag) {
    shellCall("ChangeWindowMessageFilter", {static_cast<std::intptr_t>(message), static_cast<std::intptr_t>(flag)},
              boundSystemEntries.count(entry) ? boundSystemEntries.at(entry) : "<unbound>");
    // Behaves as the extended form does: the result depends only on whether the entry was bound.
    return boundSystemEntries.count(entry) != 0;
}

}  // namespace morvish::fake
