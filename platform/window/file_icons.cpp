/*
 * Gives file lists a plain folder or file icon and a type description, judging files by name
 * without reading their contents.
 */
#include "platform/window/file_icons.h"

#include <QFileInfo>
#include <QMimeDatabase>

namespace platform {

QIcon NameOnlyIconProvider::icon(const QFileInfo& info) const { return icon(info.isDir() ? Folder : File); }

QString NameOnlyIconProvider::type(const QFileInfo& info) const {
    if (info.isDir()) return QAbstractFileIconProvider::type(info);
    const QMimeType mime = QMimeDatabase().mimeTypeForFile(info, QMimeDatabase::MatchExtension);
    // A type without a description shows its MIME name.
    return mime.comment().isEmpty() ? mime.name() : mime.comment();
}

}  // namespace platform
