// Run-time errors raised by the ink routines; the shell's error trap takes
// them by number.
#pragma once

#include <string>

namespace inkmoor::ink {

inline constexpr int kFileAccessError = 75;  // a file operation refused by the system
inline constexpr int kSubscriptError = 9;    // an index outside an array

[[noreturn]] void RaiseError(int number, const std::string& what);
[[noreturn]] inline void FileError(const std::string& what) { RaiseError(kFileAccessError, what); }

}  // namespace inkmoor::ink
