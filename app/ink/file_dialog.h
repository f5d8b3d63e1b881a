// The window system's open-file dialog (internal to the ink room).
#pragma once

#include <optional>
#include <string>

#include "ink/env.h"

namespace inkmoor::ink {

// Shows a modal open-file dialog owned by `owner`; the chosen file's path
// on disk, or nullopt when the dialog was cancelled. The current folder
// stays as it was.
std::optional<std::string> ShowOpenFileDialog(platform::Form& owner, const OpenFileRequest& request);

// The import's dialog: the hook when the shell or a test set one, else the
// real dialog.
std::optional<std::string> ChooseOpenFile(InkEnv& env, const OpenFileRequest& request);

}  // namespace inkmoor::ink
