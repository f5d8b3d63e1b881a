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
    // The path offered (UTF-8): its folder the start folder (the current
    // folder when it has none), its name the offered file name unless it is
    // a wildcard pattern such as "*.*".
    std::string initialPath;
};

// Shows a modal save dialog owned by `owner`, which asks before an existing
// file is replaced. The chosen path on disk, or nullopt when cancelled.
std::optional<std::string> ShowSaveFileDialog(const Window& owner, const SaveFileRequest& request);

// Replaces the dialog by a function, for tests and headless runs; an empty
// function restores the real dialog. Returns the previous responder.
using SaveFileResponder = std::function<std::optional<std::string>(const SaveFileRequest&)>;
SaveFileResponder SetSaveFileResponder(SaveFileResponder responder);

}  // namespace platform
