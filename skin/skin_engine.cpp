#include "skin_engine.h"

#include <memory>
#include <optional>

#include "skin_group_box.h"
#include "skin_resources.h"

namespace skin {
namespace {

// What the engine does to a window depends on what it is.
enum class WindowRole {
    Container,    // top-level window with a title bar, or dialog: paper background, colours its controls
    GroupBox,     // drawn by the engine
    TextControl,  // static or button: only takes the scheme's font
};

struct SkinnedWindow {
    WindowRole role;
    HFONT programFont;     // the font the program gave the control; back in place when a scheme names none
    WNDPROC previousProc;  // the window's procedure before the engine's; messages go on to it
};

struct EngineState {
    HINSTANCE module = nullptr;
    DWORD ownerThread = 0;
    HHOOK creationHook = nullptr;
    std::unique_ptr<SkinResources> resources;
};

// Never destroyed: window procedures and the hook may still run while the
// process ends, after static destructors would have run.
EngineState& engine()
{
    static EngineState* const state = new EngineState;
    return *state;
}

// Each skinned window carries its SkinnedWindow under this property.
constexpr const wchar_t* kSkinnedWindowProperty = L"Morvish.SkinnedWindow";

std::optional<WindowRole> roleOf(HWND window, LONG_PTR style)
{
    wchar_t className[32] = {};
    if (GetClassNameW(window, className, 32) == 0) return std::nullopt;
    if (lstrcmpiW(className, L"Button") == 0) {
        const LONG_PTR type = style & BS_TYPEMASK;
        if (type == BS_GROUPBOX) return WindowRole::GroupBox;
        if (type == BS_OWNERDRAW) return std::nullopt;  // the program draws it
        return WindowRole::TextControl;
    }
    if (lstrcmpiW(className, L"Static") == 0) {
        if ((style & SS_TYPEMASK) == SS_OWNERDRAW) return std::nullopt;
        return WindowRole::TextControl;
    }
    if (lstrcmpiW(className, L"#32770") == 0) return WindowRole::Container;
    if ((style & WS_CHILD) == 0 && (style & WS_CAPTION) == WS_CAPTION) return WindowRole::Container;
    return std::nullopt;
}

HFONT skinFont(const SkinResources* skin)
{
    return skin != nullptr ? skin->font.get() : nullptr;
}

LRESULT colourControl(HDC dc, const SkinResources& skin)
{
    SetTextColor(dc, skin.text);
    SetBkColor(dc, skin.background);
    return reinterpret_cast<LRESULT>(skin.backgroundBrush.get());
}

void fillClient(HWND window, HDC dc, const SkinResources& skin)
{
    RECT client;
    if (GetClientRect(window, &client)) FillRect(dc, &client, skin.backgroundBrush.get());
}

LRESULT passOn(HWND window, const SkinnedWindow& skinned, UINT message, WPARAM wParam, LPARAM lParam)
{
    return CallWindowProcW(skinned.previousProc, window, message, wParam, lParam);
}

LRESULT paintGroupBoxMessage(HWND box, HDC givenDc, const SkinResources& skin)
{
    if (givenDc != nullptr) {
        paintGroupBox(box, givenDc, skin);
        return 0;
    }
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(box, &paint);
    if (dc != nullptr) paintGroupBox(box, dc, skin);
    EndPaint(box, &paint);
    return 0;
}

// The engine's answer to a message, or nothing to let it through unchanged.
std::optional<LRESULT> answerWithSkin(HWND window, const SkinnedWindow& skinned, UINT message, WPARAM wParam,
                                      LPARAM lParam, const SkinResources& skin)
{
    const bool container = skinned.role == WindowRole::Container;
    const bool groupBox = skinned.role == WindowRole::GroupBox;
    switch (message) {
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
        if (container || groupBox) return colourControl(reinterpret_cast<HDC>(wParam), skin);
        break;
    case WM_ERASEBKGND:
        if (container) fillClient(window, reinterpret_cast<HDC>(wParam), skin);
        if (container || groupBox) return 1;  // a group box is filled when painted
        break;
    case WM_PAINT:
    case WM_PRINTCLIENT:
        if (groupBox) return paintGroupBoxMessage(window, reinterpret_cast<HDC>(wParam), skin);
        break;
    case WM_SETTEXT:
    case WM_ENABLE:
    case WM_UPDATEUISTATE:
        // The button class redraws itself directly on these; paint ours over it.
        if (groupBox) {
            const LRESULT result = passOn(window, skinned, message, wParam, lParam);
            InvalidateRect(window, nullptr, TRUE);
            return result;
        }
        break;
    default:
        break;
    }
    return std::nullopt;
}

LRESULT CALLBACK skinnedWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* const found = static_cast<SkinnedWindow*>(GetPropW(window, kSkinnedWindowProperty));
    if (found == nullptr) return DefWindowProcW(window, message, wParam, lParam);  // property removed by someone else
    SkinnedWindow& skinned = *found;
    const SkinResources* skin = engine().resources.get();
    const bool control = skinned.role != WindowRole::Container;

    if (message == WM_NCDESTROY) {
        // The last message a window gets: hand it on, then forget the window.
        RemovePropW(window, kSkinnedWindowProperty);
        const WNDPROC previousProc = skinned.previousProc;
        delete found;
        return CallWindowProcW(previousProc, window, message, wParam, lParam);
    }
    if (message == WM_SETFONT && control) {
        // Remember the program's choice; show the scheme's font while there is one.
        const HFONT requested = reinterpret_cast<HFONT>(wParam);
        const HFONT replacement = skinFont(skin);
        if (requested != replacement || requested == nullptr) skinned.programFont = requested;
        const HFONT shown = replacement != nullptr ? replacement : requested;
        return passOn(window, skinned, message, reinterpret_cast<WPARAM>(shown), lParam);
    }
    if (message == WM_CREATE && control && skinFont(skin) != nullptr) {
        // Controls created after attaching start out in the scheme's font.
        const LRESULT result = passOn(window, skinned, message, wParam, lParam);
        if (result != -1) SendMessageW(window, WM_SETFONT, reinterpret_cast<WPARAM>(skinFont(skin)), FALSE);
        return result;
    }
    if (skin != nullptr) {
        if (const auto answer = answerWithSkin(window, skinned, message, wParam, lParam, *skin)) return *answer;
    }
    return passOn(window, skinned, message, wParam, lParam);
}

SkinnedWindow* skinnedWindowOf(HWND window)
{
    return static_cast<SkinnedWindow*>(GetPropW(window, kSkinnedWindowProperty));
}

// Puts the engine's procedure in front of the window's own; nothing when the
// system refuses.
SkinnedWindow* subclass(HWND window, WindowRole role, HFONT programFont)
{
    const auto previousProc = reinterpret_cast<WNDPROC>(GetWindowLongPtrW(window, GWLP_WNDPROC));
    if (previousProc == nullptr) return nullptr;
    auto skinned = std::unique_ptr<SkinnedWindow>(new (std::nothrow) SkinnedWindow{role, programFont, previousProc});
    if (!skinned || !SetPropW(window, kSkinnedWindowProperty, skinned.get())) return nullptr;
    SetLastError(0);
    const LONG_PTR replaced =
        SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&skinnedWindowProc));
    if (replaced == 0 && GetLastError() != 0) {
        RemovePropW(window, kSkinnedWindowProperty);
        return nullptr;
    }
    return skinned.release();
}

HFONT currentFont(HWND window)
{
    return reinterpret_cast<HFONT>(SendMessageW(window, WM_GETFONT, 0, 0));
}

// Skins one existing window of this thread; true when it is one the engine serves.
bool skinExistingWindow(HWND window, const SkinResources& skin)
{
    const auto role = roleOf(window, GetWindowLongPtrW(window, GWL_STYLE));
    if (!role) return false;
    const bool control = *role != WindowRole::Container;
    SkinnedWindow* skinned = skinnedWindowOf(window);
    if (skinned == nullptr) skinned = subclass(window, *role, control ? currentFont(window) : nullptr);
    if (skinned == nullptr) return false;
    if (control) {
        const HFONT wanted = skin.font.get() != nullptr ? skin.font.get() : skinned->programFont;
        if (currentFont(window) != wanted) SendMessageW(window, WM_SETFONT, reinterpret_cast<WPARAM>(wanted), FALSE);
    }
    return true;
}

struct ApplyPass {
    const SkinResources* skin;
    DWORD thread;
    bool skinnedAny;
};

BOOL CALLBACK skinChildWindow(HWND child, LPARAM passAddress)
{
    auto& pass = *reinterpret_cast<ApplyPass*>(passAddress);
    // A child window may belong to another thread or process; those are not ours to touch.
    if (GetWindowThreadProcessId(child, nullptr) == pass.thread && skinExistingWindow(child, *pass.skin)) {
        pass.skinnedAny = true;
    }
    return TRUE;
}

BOOL CALLBACK skinTopLevelWindow(HWND window, LPARAM passAddress)
{
    auto& pass = *reinterpret_cast<ApplyPass*>(passAddress);
    pass.skinnedAny = skinExistingWindow(window, *pass.skin);
    EnumChildWindows(window, skinChildWindow, passAddress);
    if (pass.skinnedAny) RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
    return TRUE;
}

void skinThreadWindows(const SkinResources& skin, DWORD thread)
{
    ApplyPass pass{&skin, thread, false};
    EnumThreadWindows(thread, skinTopLevelWindow, reinterpret_cast<LPARAM>(&pass));
}

// Subclassing at creation lets later windows, dialogs and message boxes
// included, wear the scheme from their first paint.
LRESULT CALLBACK windowCreationHook(int code, WPARAM wParam, LPARAM lParam)
{
    if (code == HCBT_CREATEWND && engine().resources) {
        const HWND window = reinterpret_cast<HWND>(wParam);
        const auto* creation = reinterpret_cast<const CBT_CREATEWNDW*>(lParam);
        if (const auto role = roleOf(window, creation->lpcs->style)) subclass(window, *role, nullptr);
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

// Windows keep pointers to this library's procedures until they are destroyed,
// so once it has skinned anything it must stay mapped until the process ends,
// even when the program frees it earlier.
bool pinEngineModule()
{
    HMODULE pinned = nullptr;
    return GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_PIN,
                              reinterpret_cast<LPCWSTR>(&windowCreationHook), &pinned) != FALSE;
}

bool installCreationHook(EngineState& state, DWORD thread)
{
    if (state.creationHook != nullptr) return true;
    if (!pinEngineModule()) return false;
    state.creationHook = SetWindowsHookExW(WH_CBT, windowCreationHook, state.module, thread);
    if (state.creationHook == nullptr) return false;
    state.ownerThread = thread;
    return true;
}

}  // namespace

void rememberEngineModule(HINSTANCE module)
{
    engine().module = module;
}

bool attachSkin(const SkinScheme& scheme)
{
    EngineState& state = engine();
    const DWORD thread = GetCurrentThreadId();
    if (state.ownerThread != 0 && state.ownerThread != thread) return false;

    std::unique_ptr<SkinResources> resources = createSkinResources(scheme);
    if (!resources) return false;
    if (!installCreationHook(state, thread)) return false;

    // The previous objects outlive the pass that moves every window to the new ones.
    const std::unique_ptr<SkinResources> previous = std::move(state.resources);
    state.resources = std::move(resources);
    skinThreadWindows(*state.resources, thread);
    return true;
}

void releaseSkinGdiObjects()
{
    engine().resources.reset();
}

}  // namespace skin
