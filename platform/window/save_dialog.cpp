#include "platform/window/save_dialog.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QStringList>
#include <utility>

#include "platform/window/forms.h"
#include "platform/window/modal_dialog.h"

namespace platform {

namespace {

SaveFileResponder& Responder() {
    static SaveFileResponder responder;
    return responder;
}

// Qt separates the patterns of a name filter by blanks.
QString NameFilter(const std::string& caption) {
    QString filter = QString::fromStdString(caption);
    const qsizetype open = filter.lastIndexOf(u'(');
    if (open >= 0)
        for (qsizetype i = open; i < filter.size(); ++i)
            if (filter[i] == u',' || filter[i] == u';') filter[i] = u' ';
    return filter;
}

}  // namespace

SaveFileResponder SetSaveFileResponder(SaveFileResponder responder) {
    return std::exchange(Responder(), std::move(responder));
}

std::optional<std::string> ShowSaveFileDialog(const Window& owner, const SaveFileRequest& request) {
    if (Responder()) return Responder()(request);
    QFileDialog dialog(owner.Widget(), QString::fromStdString(request.title));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    QStringList filters;
    for (const std::string& t : request.fileTypes) filters << NameFilter(t);
    if (!filters.isEmpty()) {
        dialog.setNameFilters(filters);
        dialog.selectNameFilter(filters.front());
    }
    const QFileInfo initial(QFile::decodeName(request.initialPath.c_str()));
    const QString folder = request.initialPath.find('/') == std::string::npos ? QDir::currentPath() : initial.absolutePath();
    dialog.setDirectory(folder);
    const QString name = initial.fileName();
    if (!name.isEmpty() && !name.contains(u'*') && !name.contains(u'?')) dialog.selectFile(QDir(folder).filePath(name));
    if (RunModalDialog(dialog) != QDialog::Accepted) return std::nullopt;
    const QStringList chosen = dialog.selectedFiles();
    if (chosen.isEmpty()) return std::nullopt;
    return QFile::encodeName(chosen.front()).toStdString();
}

}  // namespace platform
