// Run-time errors of the application: every failing operation raises a
// platform::RuntimeError carrying its error number; the error trap at the top
// of start-up and of the main loop reports it and shuts the program down.
#pragma once

#include <string>

#include "platform/window/runtime_error.h"

namespace inkmoor::shell {

inline constexpr int kErrInvalidCall = platform::error::kInvalidCall;  // also: a library or function that cannot be bound
inline constexpr int kErrOverflow = platform::error::kOverflow;
inline constexpr int kErrDivisionByZero = platform::error::kDivisionByZero;
inline constexpr int kErrPathAccess = platform::error::kPathFileAccess;  // a file or folder operation the system refused

[[noreturn]] void RaiseError(int number, const std::string& what);

}  // namespace inkmoor::shell
