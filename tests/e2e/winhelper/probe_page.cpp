#include "probe_page.h"

#include <windows.h>

#include <cstdint>
#include <cstdio>

#include "probe_text.h"

namespace {

constexpr int kClientWidth = 800;
constexpr int kClientHeight = 600;

// The game's face grid, in client pixels: the pictures sit where its tiles do.
constexpr int kFirstFaceLeft = 14;
constexpr int kFirstFaceTop = 181;
constexpr int kFaceWidth = 31;
constexpr int kFaceHeight = 35;

struct Picture {
    int column;
    int row;
    int kind;
};

// Twins in one row, in one column, around one corner and side by side, all joined through white
// cells; two pictures of their own. Everything else in the grid stays white, which a reader of
// faces takes for empty cells.
constexpr Picture kPictures[] = {
    {2, 2, 0},  {6, 2, 0},   // one row
    {4, 5, 1},  {4, 9, 1},   // one column
    {9, 3, 2},  {13, 8, 2},  // one turn
    {10, 10, 3}, {11, 10, 3},  // neighbours
    {16, 4, 4}, {17, 10, 5},  // alone
};

std::FILE* pageLog = nullptr;
HWND pageWindow = nullptr;
HDC pageSurface = nullptr;

void logLine(const std::string& line) {
    const std::string stamped = std::to_string(unixMilliseconds()) + " " + line + "\n";
    std::fwrite(stamped.data(), 1, stamped.size(), pageLog);
    std::fflush(pageLog);
}

bool isMouseMessage(UINT message) {
    return (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST) ||
           (message >= WM_NCMOUSEMOVE && message <= WM_NCXBUTTONDBLCLK) ||
           (message >= WM_NCMOUSEHOVER && message <= WM_MOUSELEAVE) || message == WM_MOUSEACTIVATE ||
           message == WM_CONTEXTMENU;
}

std::uint32_t mix(std::uint32_t value) {
    value ^= value >> 16;
    value *= 0x7feb352dU;
    value ^= value >> 15;
    value *= 0x846ca68bU;
    return value ^ (value >> 16);
}

// One pixel of a picture as 0x00RRGGBB: a grey border, a disc and a grainy ground in the
// kind's own colours. Grainy so that no reader takes it for plain background; red stays within
// 120-250, so no pixel is the game's panel colour (48, 76, 112).
std::uint32_t picturePixel(int kind, int x, int y) {
    if (x == 0 || y == 0 || x == kFaceWidth - 1 || y == kFaceHeight - 1) return 0x808080;
    const std::uint32_t noise = mix(static_cast<std::uint32_t>(kind * 4096 + y * 64 + x)) & 0x1f;
    const int dx = x - kFaceWidth / 2;
    const int dy = y - kFaceHeight / 2;
    int red, green, blue;
    if (dx * dx + dy * dy < 50 + 12 * kind) {
        red = 180 + (3 * x + y) % 40;
        green = (60 + 41 * kind + 2 * y) % 220;
        blue = (30 + 67 * kind + 3 * x) % 200;
    } else {
        red = 120 + (4 * x + 23 * kind) % 100;
        green = (150 + 29 * kind + 3 * y) % 230;
        blue = (90 + 53 * kind + 2 * x + y) % 220;
    }
    red += static_cast<int>(noise);
    green += static_cast<int>(noise >> 1);
    blue += static_cast<int>(noise >> 2);
    return static_cast<std::uint32_t>(red << 16 | green << 8 | blue);
}

void drawText(HDC surface, const wchar_t* text, RECT box, COLORREF colour) {
    SetTextColor(surface, colour);
    DrawTextW(surface, text, -1, &box, DT_LEFT | DT_TOP | DT_WORDBREAK | DT_NOPREFIX);
}

// The page is painted once into a bitmap of the client's size; WM_PAINT copies it.
bool paintPage(HDC reference) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = kClientWidth;
    info.bmiHeader.biHeight = -kClientHeight;  // top-down
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(reference, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (bitmap == nullptr) return false;
    pageSurface = CreateCompatibleDC(reference);
    SelectObject(pageSurface, bitmap);
    auto* pixels = static_cast<std::uint32_t*>(bits);
    for (int i = 0; i < kClientWidth * kClientHeight; ++i) pixels[i] = 0xffffff;

    // A browser's bar with its address box above the page, the guide's words around the grid:
    // grey, black and dark red only, whose smoothed edges on white stay grey-ish.
    RECT bar{0, 0, kClientWidth, 36};
    HBRUSH barBrush = CreateSolidBrush(RGB(236, 236, 236));
    FillRect(pageSurface, &bar, barBrush);
    DeleteObject(barBrush);
    SelectObject(pageSurface, GetStockObject(WHITE_BRUSH));
    SelectObject(pageSurface, GetStockObject(BLACK_PEN));
    Rectangle(pageSurface, 10, 6, kClientWidth - 10, 30);
    SetBkMode(pageSurface, TRANSPARENT);
    SelectObject(pageSurface, GetStockObject(DEFAULT_GUI_FONT));
    drawText(pageSurface, L"file:///C:/攻略/连连看角色.html", {16, 10, kClientWidth - 16, 28}, RGB(0, 0, 0));
    drawText(pageSurface, L"连连看角色 攻略：两张相同的牌怎样才能连上", {14, 50, kClientWidth - 14, 80},
             RGB(160, 0, 0));
    drawText(pageSurface,
             L"两张相同的牌之间的连线最多拐两个弯，路上不能有别的牌。下面的图里，同一行、同一列、拐一个弯"
             L"和挨在一起的牌都能连上；单独的一张连不上。",
             {14, 90, kClientWidth - 14, 170}, RGB(64, 64, 64));
    drawText(pageSurface, L"图一：同一行\n图二：同一列\n图三：拐一个弯\n图四：挨在一起\n\n没有配对的牌要等洗牌。",
             {625, 190, kClientWidth - 10, 560}, RGB(64, 64, 64));
    drawText(pageSurface, L"第 1 页，共 3 页", {14, 578, 400, 598}, RGB(128, 128, 128));
    GdiFlush();

    for (const Picture& picture : kPictures) {
        const int left = kFirstFaceLeft + kFaceWidth * (picture.column - 1);
        const int top = kFirstFaceTop + kFaceHeight * (picture.row - 1);
        for (int y = 0; y < kFaceHeight; ++y) {
            for (int x = 0; x < kFaceWidth; ++x) {
                pixels[(top + y) * kClientWidth + left + x] = picturePixel(picture.kind, x, y);
            }
        }
    }
    return true;
}

LRESULT CALLBACK pageProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (isMouseMessage(message)) {
        char numbers[96];
        std::snprintf(numbers, sizeof numbers, "mouse 0x%04x %llu %lld", message,
                      static_cast<unsigned long long>(wParam), static_cast<long long>(lParam));
        logLine(numbers);
    }
    switch (message) {
        case WM_ERASEBKGND:
            return 1;
        case WM_PAINT: {
            PAINTSTRUCT paint;
            HDC target = BeginPaint(window, &paint);
            BitBlt(target, 0, 0, kClientWidth, kClientHeight, pageSurface, 0, 0, SRCCOPY);
            EndPaint(window, &paint);
            return 0;
        }
        case WM_CLOSE:
            logLine("closing");
            DestroyWindow(window);
            return 0;
        case WM_DESTROY:
            PostQuitMessage(0);
            return 0;
        default:
            return DefWindowProcW(window, message, wParam, lParam);
    }
}

}  // namespace

int runPage(const std::wstring& logPath, int left, int top) {
    pageLog = _wfopen(logPath.c_str(), L"wb");
    if (pageLog == nullptr) return 2;
    HDC screen = GetDC(nullptr);
    const bool painted = paintPage(screen);
    ReleaseDC(nullptr, screen);
    if (!painted) return 2;

    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = pageProc;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = L"MorvishE2EPage";
    windowClass.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    if (!RegisterClassW(&windowClass)) return 2;
    const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
    RECT frame{0, 0, kClientWidth, kClientHeight};
    AdjustWindowRectEx(&frame, style, FALSE, 0);
    pageWindow = CreateWindowExW(0, windowClass.lpszClassName, L"连连看角色 攻略 - 网页浏览器", style, left, top,
                                 frame.right - frame.left, frame.bottom - frame.top, nullptr, nullptr,
                                 windowClass.hInstance, nullptr);
    if (pageWindow == nullptr) return 2;
    ShowWindow(pageWindow, SW_SHOW);
    SetForegroundWindow(pageWindow);
    UpdateWindow(pageWindow);
    const std::string handle = std::to_string(reinterpret_cast<std::intptr_t>(pageWindow));
    logLine("ready " + handle);
    writeOut("ready " + handle + "\n");

    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    logLine("done");
    std::fclose(pageLog);
    return 0;
}
