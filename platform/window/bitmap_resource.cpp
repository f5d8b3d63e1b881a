/*
 * Finds bitmaps by name among the Qt resources under :/bitmaps/ and decodes them with DecodeBmp
 * into a Surface.
 */
#include "platform/window/bitmap_resource.h"

#include <QFile>
#include <QString>

#include "platform/window/bmp_file.h"
#include "platform/window/runtime_error.h"

namespace platform {

namespace {

// Only the name is upper-cased, not the suffix: "title" becomes ":/bitmaps/TITLE.bmp".
QString ResourcePath(std::string_view name) {
    return QStringLiteral(":/bitmaps/") + QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())).toUpper() +
           QStringLiteral(".bmp");
}

}  // namespace

bool HasBitmapResource(std::string_view name) { return !name.empty() && QFile::exists(ResourcePath(name)); }

Surface LoadBitmapResource(std::string_view name) {
    QFile file(ResourcePath(name));
    // An empty name is refused here as in HasBitmapResource, so it never reaches the lookup of
    // ":/bitmaps/.bmp".
    if (name.empty() || !file.open(QIODevice::ReadOnly))
        throw RuntimeError("no bitmap resource " + std::string(name));
    const QByteArray bytes = file.readAll();
    return DecodeBmp(reinterpret_cast<const std::uint8_t*>(bytes.constData()), static_cast<std::size_t>(bytes.size()));
}

}  // namespace platform
