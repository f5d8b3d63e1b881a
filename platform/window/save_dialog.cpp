/*
 * Asks for the path to save a file under and returns it as encoded file name bytes, or nothing
 * when the user cancels. A process-wide responder, if one is set, answers in place of the Qt
 * dialog. Otherwise the request's path is split into a start folder and a proposed name, and its
 * file types become name filters. The default suffix follows the filter that is selected.
 */
#include "platform/window/save_dialog.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QStringList>
#include <cctype>
#include <filesystem>
#include <utility>

#include "platform/window/file_icons.h"
#include "platform/window/forms.h"
#include "platform/window/modal_dialog.h"

namespace platform {

namespace {

// Built on the first call, so it doesn't depend on the order in which other statics are
// initialised. The reference lets the setter swap the stored value in place.
SaveFileResponder& Responder() {
    static SaveFileResponder responder;
    return responder;
}

// Qt separates the patterns of a name filter by blanks.
QString NameFilter(const std::string& caption) {
    // Only the text from the last parenthesis on is changed, so "Text, plain (*.txt;*.log)"
    // becomes "Text, plain (*.txt *.log)" and keeps its first comma.
    QString filter = QString::fromStdString(caption);
    const qsizetype open = filter.lastIndexOf(u'(');
    if (open >= 0)
        for (qsizetype i = open; i < filter.size(); ++i)
            if (filter[i] == u',' || filter[i] == u';') filter[i] = u' ';
    return filter;
}

// The slash added to each prefix keeps a folder such as "/devel" from being taken for "/dev".
bool UnderSystemFolder(const std::string& folder) {
    for (const std::string top : {"/proc", "/sys", "/dev"})
        if (folder == top || folder.rfind(top + "/", 0) == 0) return true;
    return false;
}

}  // namespace

std::string SaveDialogStartFolder(const std::string& initialPath) {
    const std::string home = QFile::encodeName(QDir::homePath()).toStdString();
    const std::size_t slash = initialPath.find_last_of('/');
    if (slash == std::string::npos) return home;
    std::error_code ec;
    // Links and ".." are resolved before the folder is tested, so "/tmp/../proc/x" is recognised
    // as "/proc". The error_code overloads turn a failed lookup into the home folder instead of an
    // exception.
    const std::filesystem::path folder =
        std::filesystem::weakly_canonical(std::filesystem::absolute(initialPath.substr(0, slash + 1), ec), ec);
    if (ec || !std::filesystem::is_directory(folder, ec) || UnderSystemFolder(folder.string())) return home;
    return folder.string();
}

// Takes the first pattern only, in lower case: "Bitmap (*.BMP;*.DIB)" gives "bmp", while "(*.*)"
// gives an empty string.
std::string FileTypeExtension(const std::string& caption) {
    const std::size_t open = caption.find_last_of('(');
    if (open == std::string::npos || caption.compare(open + 1, 2, "*.") != 0) return {};
    std::string ext;
    for (std::size_t i = open + 3; i < caption.size() && std::isalnum(static_cast<unsigned char>(caption[i])); ++i)
        ext += static_cast<char>(std::tolower(static_cast<unsigned char>(caption[i])));
    return ext;
}

// Hands back the previous responder so that a caller can restore it; setting an empty one brings
// the dialog back.
SaveFileResponder SetSaveFileResponder(SaveFileResponder responder) {
    return std::exchange(Responder(), std::move(responder));
}

std::optional<std::string> ShowSaveFileDialog(const Window& owner, const SaveFileRequest& request) {
    if (Responder()) return Responder()(request);
    NameOnlyIconProvider icons;  // outlives the dialog that uses it
    QFileDialog dialog(owner.Widget(), QString::fromStdString(request.title));
    dialog.setIconProvider(&icons);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    QStringList filters;
    // Keeps the order of fileTypes, because the filterSelected handler uses a filter's position as
    // the index of its type.
    for (const std::string& t : request.fileTypes) filters << NameFilter(t);
    if (!filters.isEmpty()) {
        dialog.setNameFilters(filters);
        dialog.selectNameFilter(filters.front());
        // A name typed without an extension gets the chosen type's, before
        // the dialog asks whether a file of that name is to be replaced.
        dialog.setDefaultSuffix(QString::fromStdString(FileTypeExtension(request.fileTypes.front())));
        QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog, &request](const QString& f) {
            const qsizetype i = dialog.nameFilters().indexOf(f);
            if (i >= 0)
                dialog.setDefaultSuffix(QString::fromStdString(FileTypeExtension(request.fileTypes[static_cast<std::size_t>(i)])));
        });
    }
    const QFileInfo initial(QFile::decodeName(request.initialPath.c_str()));
    const QString folder = QFile::decodeName(SaveDialogStartFolder(request.initialPath).c_str());
    dialog.setDirectory(folder);
    const QString name = initial.fileName();
    // A pattern such as "*.bmp" in the initial path sets the folder but isn't proposed as a name.
    if (!name.isEmpty() && !name.contains(u'*') && !name.contains(u'?')) dialog.selectFile(QDir(folder).filePath(name));
    if (RunModalDialog(dialog) != QDialog::Accepted) return std::nullopt;
    const QStringList chosen = dialog.selectedFiles();
    if (chosen.isEmpty()) return std::nullopt;
    return QFile::encodeName(chosen.front()).toStdString();
}

}  // namespace platform
