/*
 * Binds the skin engine on first use: skinAttachEx calls bindSkinEngine while no entry is known,
 * which loads the library and looks up the entry into state.skin, and unloadSkinEngine clears
 * both. A missing library or entry ends the program through fatalError.
 */
#include "shell/skin_binding.h"

#include <utility>

#include "shell/program_end.h"

namespace morvish {

namespace {

Handle loadSkinLibrary(ProcessState& state) {
    Platform& platform = state.platform;
    if (!state.programDirectory.empty()) {
        const std::string fullPath = state.programDirectory + "\\" + kSkinLibrary;
        // Only when the copy beside the program fails to load does the bare name go to the
        // standard search.
        if (Handle library = platform.loadLibraryA(fullPath.c_str())) return library;
    }
    return platform.loadLibraryA(kSkinLibrary.c_str());
}

void bindSkinEngine(ProcessState& state) {
    if (state.skin.library == 0) state.skin.library = loadSkinLibrary(state);
    if (state.skin.library != 0) {
        state.skin.attachEx = state.platform.getProcAddress(state.skin.library, kSkinAttachEntry.c_str());
    }
    if (state.skin.attachEx == 0) {
        fatalError(state, "无法找到指定DLL库文件“" + kSkinLibrary + "”中的输出命令“" + kSkinAttachEntry + "”");
    }
}

}  // namespace

int skinAttachEx(ProcessState& state, const std::string& skinFile, const std::string& password) {
    if (state.skin.attachEx == 0) bindSkinEngine(state);
    return state.platform.skinH_Attach_Ex(state.skin.attachEx, skinFile.c_str(), password.c_str());
}

void unloadSkinEngine(ProcessState& state) {
    state.skin.attachEx = 0;
    if (state.skin.library == 0) return;
    state.platform.freeLibrary(std::exchange(state.skin.library, 0));
}

}  // namespace morvish
