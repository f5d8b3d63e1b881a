// The system clipboard: text and pictures handed over to other programs.
#pragma once

#include <string_view>

#include "platform/window/surface.h"

namespace platform {

// The programs' own text format: Shift-JIS bytes as they stand, the final
// 0 byte included.
inline constexpr const char* kSjisTextMime = "text/plain;charset=Shift_JIS";

// Replaces the clipboard's contents by one text in two forms: `sjis` under
// kSjisTextMime, and `utf8` as the window system's Unicode text that any
// program pastes.
void PutTextOnClipboard(std::string_view sjis, std::string_view utf8);
// Replaces the clipboard's contents by a picture.
void PutPictureOnClipboard(const Surface& picture);

}  // namespace platform
