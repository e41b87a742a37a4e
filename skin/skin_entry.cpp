// SkinH_EL.dll: the library's entry points.
#include <windows.h>

#include <type_traits>

#include "skin_engine.h"
#include "skin_format.h"
#include "skinh_el.h"

extern "C" __declspec(dllexport) int WINAPI SkinH_Attach_Ex(const char* skinFile, const char* password)
{
    try {
        const auto scheme = skin::loadSkinScheme(skinFile, password);
        if (!scheme) return 0;
        return skin::attachSkin(*scheme) ? 1 : 0;
    } catch (...) {
        // Out of memory reading the file: a failure like any other, never an
        // exception thrown into the program.
        return 0;
    }
}

static_assert(std::is_same<decltype(&SkinH_Attach_Ex), SkinAttachExEntry>::value,
              "the export must match the type the program loads it as");

extern "C" BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, LPVOID)
{
    if (reason == DLL_PROCESS_ATTACH) skin::rememberEngineModule(module);
    // Under the loader lock: delete GDI objects, touch no window.
    if (reason == DLL_PROCESS_DETACH) skin::releaseSkinGdiObjects();
    return TRUE;
}
