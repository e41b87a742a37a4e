// The skin engine SkinH_EL.dll, an outside library bound by name at run time.
#pragma once

#include <string>

#include "shell/process_state.h"

namespace morvish {

inline const std::string kSkinLibrary = "SkinH_EL.dll";
inline const std::string kSkinAttachEntry = "SkinH_Attach_Ex";

// SkinH_Attach_Ex(skinFile, password). The first call binds the engine: the
// library from the program's directory, failing that by the standard search,
// and its entry by name; when either is missing this is a fatal error. The
// engine's result is given back; the program does not look at it.
int skinAttachEx(ProcessState& state, const std::string& skinFile, const std::string& password);

// Frees the library when it was loaded; the entry is unbound with it.
void unloadSkinEngine(ProcessState& state);

}  // namespace morvish
