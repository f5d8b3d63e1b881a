#include "platform/window/cursor.h"

#include <QImage>
#include <QPixmap>

#include "platform/window/runtime_error.h"

namespace platform {

IconCursor IconCursor::Load(const std::string& path, std::uint64_t maxBytes) {
    QByteArray bytes;
    switch (ReadRegularFile(path, maxBytes, bytes).status) {
        case WholeFileStatus::Ok:
        case WholeFileStatus::Empty: break;  // no icon: said below
        case WholeFileStatus::TooLarge:
            throw RuntimeError(error::kInvalidPicture, "the cursor file " + path + " is larger than an icon read here");
        case WholeFileStatus::CannotOpen:
        case WholeFileStatus::CannotRead: throw RuntimeError(error::kFileNotFound, "cannot read the cursor file " + path);
    }
    // An icon file starts with its directory: reserved 0, type 1, count >= 1.
    const auto u16 = [&](int at) {
        return static_cast<unsigned char>(bytes[at]) | (static_cast<unsigned char>(bytes[at + 1]) << 8);
    };
    if (bytes.size() < 22 || u16(0) != 0 || u16(2) != 1 || u16(4) == 0)
        throw RuntimeError(error::kInvalidPicture, "not an icon file: " + path);
    QImage image;
    if (!image.loadFromData(bytes, "ICO") || image.isNull())
        throw RuntimeError(error::kInvalidPicture, "unreadable icon file: " + path);
    IconCursor c;
    c.cursor_ = QCursor(QPixmap::fromImage(image), image.width() / 2, image.height() / 2);
    return c;
}

}  // namespace platform
