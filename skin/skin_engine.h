// Applying a scheme to the calling thread's windows, now and as they are created.
#ifndef MORVISH_SKIN_SKIN_ENGINE_H
#define MORVISH_SKIN_SKIN_ENGINE_H

#include <windows.h>

#include "skin_format.h"

namespace skin {

void rememberEngineModule(HINSTANCE module);

// Replaces the scheme in use. The engine serves one thread: the first one that
// attaches successfully. False (and nothing changed) for any other thread or
// when the system refuses the objects or the hook the engine needs.
bool attachSkin(const SkinScheme& scheme);

// For the library's unload: deletes GDI objects only, calls nothing in user32.
void releaseSkinGdiObjects();

}  // namespace skin

#endif
