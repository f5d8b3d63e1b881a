// Pointer shapes: the standard shapes and cursors loaded from icon files.
#pragma once

#include <QCursor>
#include <cstdint>
#include <string>

#include "platform/mapped_file.h"

namespace platform {

enum class CursorShape { Arrow, SizeAll, Busy, IBeam, Cross, Custom };

// A cursor made from the first image of an icon or cursor file: a cursor
// file's own hot spot, an icon's centre.
class IconCursor {
public:
    IconCursor() = default;
    // Loads a UTF-8 path; throws RuntimeError (error::kFileNotFound when the
    // file cannot be read or is not a regular file, error::kInvalidPicture
    // when it is no icon or, refused unread, larger than `maxBytes`).
    static IconCursor Load(const std::string& path, std::uint64_t maxBytes = kAnyFileSize);
    bool Empty() const { return cursor_.pixmap().isNull(); }
    const QCursor& Cursor() const { return cursor_; }
    QSize Size() const { return cursor_.pixmap().size(); }
    QPoint HotSpot() const { return cursor_.hotSpot(); }

private:
    QCursor cursor_;
};

}  // namespace platform
