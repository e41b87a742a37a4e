/*
 * Turns a parsed scheme into drawing objects: each colour becomes a COLORREF, the background and
 * frame colours get solid brushes, and a font is made only when the scheme names one. If any
 * object cannot be created, createSkinResources returns null, and the partly filled SkinResources
 * is destroyed with its owners deleting whatever was already made.
 */
#include "skin_resources.h"

namespace skin {
namespace {

COLORREF toColorRef(const SkinColour& colour)
{
    return RGB(colour.red, colour.green, colour.blue);
}

int screenPixelsPerInch()
{
    constexpr int kStandardPixelsPerInch = 96;
    HDC screen = GetDC(nullptr);
    // Without a screen DC, or when it reports no resolution, the standard 96 pixels per inch is
    // used instead.
    if (screen == nullptr) return kStandardPixelsPerInch;
    const int pixelsPerInch = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    return pixelsPerInch > 0 ? pixelsPerInch : kStandardPixelsPerInch;
}

HFONT createFont(const SkinFont& font)
{
    LOGFONTW description{};
    // The parser has already bounded the face to fit LF_FACESIZE with its terminator.
    const int faceUnits = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, font.face.data(),
                                              static_cast<int>(font.face.size()), description.lfFaceName,
                                              LF_FACESIZE - 1);
    // Zero units means the face is empty, is not valid UTF-8, or does not fit; the zeroed LOGFONTW
    // keeps the last unit as the terminator.
    if (faceUnits <= 0) return nullptr;
    // A negative height asks for that character height in pixels: 9 points at 96 pixels per inch
    // gives -MulDiv(9, 96, 72) = -12.
    description.lfHeight = -MulDiv(font.points, screenPixelsPerInch(), 72);
    description.lfWeight = FW_NORMAL;
    description.lfCharSet = DEFAULT_CHARSET;
    description.lfOutPrecision = OUT_DEFAULT_PRECIS;
    description.lfClipPrecision = CLIP_DEFAULT_PRECIS;
    description.lfQuality = DEFAULT_QUALITY;
    description.lfPitchAndFamily = DEFAULT_PITCH | FF_DONTCARE;
    return CreateFontIndirectW(&description);
}

}  // namespace

std::unique_ptr<SkinResources> createSkinResources(const SkinScheme& scheme)
{
    auto resources = std::make_unique<SkinResources>();
    resources->background = toColorRef(scheme.windowBackground);
    resources->text = toColorRef(scheme.textColour);
    resources->frame = toColorRef(scheme.groupBoxFrame);
    resources->caption = toColorRef(scheme.groupBoxCaption);

    resources->backgroundBrush.reset(CreateSolidBrush(resources->background));
    resources->frameBrush.reset(CreateSolidBrush(resources->frame));
    if (resources->backgroundBrush.get() == nullptr || resources->frameBrush.get() == nullptr) return nullptr;
    if (scheme.font) {
        resources->font.reset(createFont(*scheme.font));
        if (resources->font.get() == nullptr) return nullptr;
    }
    return resources;
}

}  // namespace skin
