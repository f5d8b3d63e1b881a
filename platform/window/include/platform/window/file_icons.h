// The icons and type names of the files a file dialog lists.
#pragma once

#include <QAbstractFileIconProvider>

namespace platform {

// Tells a file's type and icon by its name alone. Told by its contents, as
// Qt's file dialogs do by default, a file such as /proc/kmsg is read, and
// that read waits for ever: the dialog, and the program with it, would hang
// whenever it lists such a folder (also one it remembers from an earlier
// run). Set on every file dialog before it is shown; it must outlive the
// dialog.
class NameOnlyIconProvider : public QAbstractFileIconProvider {
public:
    using QAbstractFileIconProvider::icon;
    QIcon icon(const QFileInfo& info) const override;
    QString type(const QFileInfo& info) const override;
};

}  // namespace platform
