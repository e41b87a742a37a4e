// Drawing of a skinned group box: paper fill, frame and caption in the scheme's colours.
#ifndef MORVISH_SKIN_SKIN_GROUP_BOX_H
#define MORVISH_SKIN_SKIN_GROUP_BOX_H

#include <windows.h>

#include "skin_resources.h"

namespace skin {

void paintGroupBox(HWND box, HDC dc, const SkinResources& skin);

}  // namespace skin

#endif
