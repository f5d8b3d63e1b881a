/*
 * Asks for one existing file, through the env hook if set, otherwise through a modal Qt dialog. A
 * hook's nullopt counts as a cancel and does not bring up the real dialog.
 */
#include "ink/file_dialog.h"

#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QStringList>

#include "platform/window/file_icons.h"
#include "platform/window/modal_dialog.h"

namespace inkmoor::ink {

std::optional<std::string> ShowOpenFileDialog(platform::Form& owner, const OpenFileRequest& request) {
    platform::NameOnlyIconProvider icons;  // outlives the dialog that uses it
    QFileDialog dialog(owner.Widget(), QString::fromStdString(request.title));
    dialog.setIconProvider(&icons);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    QStringList filters;
    // Qt takes the pattern from the parentheses, as in "インクファイル(*.DNT)", so the pattern field goes
    // unread here.
    for (const auto& f : request.filters) filters << QString::fromStdString(f.description);
    // front() needs a non-empty list.
    if (!filters.isEmpty()) {
        dialog.setNameFilters(filters);
        dialog.selectNameFilter(filters.front());
    }
    if (!request.initialFile.empty()) {
        // Disk bytes become a QString here; encodeName reverses this for the result.
        const QString initial = QFile::decodeName(request.initialFile.c_str());
        dialog.setDirectory(QFileInfo(initial).absolutePath());
        dialog.selectFile(initial);
    }
    if (platform::RunModalDialog(dialog) != QDialog::Accepted) return std::nullopt;
    const QStringList chosen = dialog.selectedFiles();
    // Guards front() below; an empty selection counts as cancelled.
    if (chosen.isEmpty()) return std::nullopt;
    return QFile::encodeName(chosen.front()).toStdString();
}

std::optional<std::string> ChooseOpenFile(InkEnv& env, const OpenFileRequest& request) {
    if (env.hooks.chooseOpenFile) return env.hooks.chooseOpenFile(request);
    return ShowOpenFileDialog(env.mainForm, request);
}

}  // namespace inkmoor::ink
