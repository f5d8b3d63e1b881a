// Bitmap resources compiled into a program. A program embeds its bitmap
// files as Qt resources under ":/bitmaps/", each named by its resource name
// in capitals with ".bmp" (a resource "menubarP" is ":/bitmaps/MENUBARP.bmp");
// names are looked up regardless of case.
#pragma once

#include <string_view>

#include "platform/window/surface.h"

namespace platform {

// Throws RuntimeError when the program has no such resource.
Surface LoadBitmapResource(std::string_view name);
bool HasBitmapResource(std::string_view name);

}  // namespace platform
