// The window system's save-file dialog, and a stand-in for tests.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace platform {

class Window;

struct SaveFileRequest {
    std::string title;  // UTF-8
    // File types as captions that name their patterns in parentheses,
    // separated by commas: "ビットマップ ファイル(*.BMP,*.DIB)". The first is
    // preselected.
    std::vector<std::string> fileTypes;
    // The path offered (UTF-8): its folder the start folder (see
    // SaveDialogStartFolder), its name the offered file name unless it is a
    // wildcard pattern such as "*.*".
    std::string initialPath;
};

// The folder a save dialog opens in for `initialPath`: its folder, or the
// user's home folder when it names none, names one that does not exist, or
// one under /proc, /sys or /dev (whose files the dialog would hang reading).
std::string SaveDialogStartFolder(const std::string& initialPath);

// The extension that the file type `caption` adds to a name typed without
// one: its first pattern's, in lower case ("テキスト文書(*.txt)" gives "txt");
// none for "(*.*)".
std::string FileTypeExtension(const std::string& caption);

// Shows a modal save dialog owned by `owner`, which adds the chosen file
// type's extension to a name typed without one and asks before an existing
// file is replaced. It tells the files' types by their names, never by
// reading them (a read of /proc/kmsg would never return). The chosen path on disk, or nullopt when cancelled.
std::optional<std::string> ShowSaveFileDialog(const Window& owner, const SaveFileRequest& request);

// Replaces the dialog by a function, for tests and headless runs; an empty
// function restores the real dialog. Returns the previous responder.
using SaveFileResponder = std::function<std::optional<std::string>(const SaveFileRequest&)>;
SaveFileResponder SetSaveFileResponder(SaveFileResponder responder);

}  // namespace platform
