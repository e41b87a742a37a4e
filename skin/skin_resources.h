// The GDI objects one skin scheme needs, owned for as long as the scheme is in use.
#ifndef MORVISH_SKIN_SKIN_RESOURCES_H
#define MORVISH_SKIN_SKIN_RESOURCES_H

#include <windows.h>

#include <memory>

#include "skin_format.h"

namespace skin {

// Owns one GDI object and deletes it when destroyed.
template <typename Handle>
class OwnedGdiObject {
public:
    OwnedGdiObject() = default;
    explicit OwnedGdiObject(Handle handle) : handle_(handle) {}
    ~OwnedGdiObject() { reset(); }
    OwnedGdiObject(const OwnedGdiObject&) = delete;
    OwnedGdiObject& operator=(const OwnedGdiObject&) = delete;

    Handle get() const { return handle_; }

    void reset(Handle handle = nullptr)
    {
        if (handle_ != nullptr) DeleteObject(handle_);
        handle_ = handle;
    }

private:
    Handle handle_ = nullptr;
};

struct SkinResources {
    COLORREF background = 0;
    COLORREF text = 0;
    COLORREF frame = 0;
    COLORREF caption = 0;
    OwnedGdiObject<HBRUSH> backgroundBrush;
    OwnedGdiObject<HBRUSH> frameBrush;
    OwnedGdiObject<HFONT> font;  // null when the scheme names no font
};

// Nothing when the system refuses one of the objects.
std::unique_ptr<SkinResources> createSkinResources(const SkinScheme& scheme);

}  // namespace skin

#endif
