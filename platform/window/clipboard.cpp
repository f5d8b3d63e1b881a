/*
 * Puts a picture or text on the system clipboard, the text in two forms at once so that a pasting
 * program can take whichever it understands.
 */
#include "platform/window/clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace platform {

void PutTextOnClipboard(std::string_view sjis, std::string_view utf8) {
    auto* data = new QMimeData;
    data->setText(QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())));
    // These bytes go in unconverted, and nothing here compares them with the UTF-8 text.
    data->setData(QString::fromLatin1(kSjisTextMime), QByteArray(sjis.data(), static_cast<qsizetype>(sjis.size())));
    QGuiApplication::clipboard()->setMimeData(data);  // the clipboard owns it
}

void PutPictureOnClipboard(const Surface& picture) { QGuiApplication::clipboard()->setImage(picture.Image()); }

}  // namespace platform
