// Starting another window program, and the show state its first window
// takes: a program can be asked to show its window without activating it,
// as the starter keeps working in its own (the starter hands the state
// over in the environment variable SCRIVAN_SHOW_STATE).
#pragma once

#include <string>

namespace platform {

enum class ShowState { Normal, NoActivate };

// Starts the program file `path` without arguments and without waiting for
// it; false when it cannot be started, with the system's reason in
// `reason` when one is given.
bool StartProgram(const std::string& path, ShowState state, std::string* reason = nullptr);

// The show state this program was started with.
ShowState StartShowState();

}  // namespace platform
