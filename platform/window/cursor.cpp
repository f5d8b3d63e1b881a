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
    // An icon or cursor file starts with its directory: reserved 0, type 1
    // (icon) or 2 (cursor), count >= 1, then the first image's entry.
    const auto u16 = [&](int at) {
        return static_cast<unsigned char>(bytes[at]) | (static_cast<unsigned char>(bytes[at + 1]) << 8);
    };
    if (bytes.size() < 22 || u16(0) != 0 || (u16(2) != 1 && u16(2) != 2) || u16(4) == 0)
        throw RuntimeError(error::kInvalidPicture, "not an icon file: " + path);
    const bool cursorFile = u16(2) == 2;
    // A cursor file keeps its hot spot where an icon keeps planes and bit
    // count; the image is read as the icon it otherwise is.
    const int hotX = u16(10), hotY = u16(12);
    if (cursorFile) {
        const long long imageAt = static_cast<long long>(u16(18)) | (static_cast<long long>(u16(20)) << 16);
        const int bitCount = imageAt + 16 <= bytes.size() ? u16(static_cast<int>(imageAt) + 14) : 0;
        bytes[2] = 1;
        bytes[10] = 1;
        bytes[11] = 0;
        bytes[12] = static_cast<char>(bitCount & 0xFF);
        bytes[13] = static_cast<char>(bitCount >> 8);
    }
    QImage image;
    if (!image.loadFromData(bytes, "ICO") || image.isNull())
        throw RuntimeError(error::kInvalidPicture, "unreadable icon file: " + path);
    IconCursor c;
    if (cursorFile && hotX < image.width() && hotY < image.height())
        c.cursor_ = QCursor(QPixmap::fromImage(image), hotX, hotY);
    else
        c.cursor_ = QCursor(QPixmap::fromImage(image), image.width() / 2, image.height() / 2);
    return c;
}

}  // namespace platform
