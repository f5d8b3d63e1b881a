// Run-time errors of the application: every failing operation raises a
// platform::RuntimeError carrying its error number; the error trap at the top
// of start-up and of the main loop reports it and shuts the program down.
#pragma once

#include <string>
#include <system_error>
#include <utility>

#include "platform/window/runtime_error.h"

namespace inkmoor::shell {

inline constexpr int kErrInvalidCall = platform::error::kInvalidCall;  // also: a library or function that cannot be bound
inline constexpr int kErrOverflow = platform::error::kOverflow;
inline constexpr int kErrDivisionByZero = platform::error::kDivisionByZero;
inline constexpr int kErrPathAccess = platform::error::kPathFileAccess;  // a file or folder operation the system refused

[[noreturn]] void RaiseError(int number, const std::string& what);

// A folder that start-up cannot do without and cannot use. The error trap
// reports it in a box that names the folder and the reason, not in the
// ":Bug" box, then shuts the program down as for any run-time error.
class FolderError : public platform::RuntimeError {
public:
    FolderError(std::string folder, std::string reason)
        : platform::RuntimeError(kErrPathAccess, folder + ": " + reason),
          folder_(std::move(folder)),
          reason_(std::move(reason)) {}
    const std::string& Folder() const { return folder_; }  // on disk (UTF-8)
    const std::string& Reason() const { return reason_; }  // one line, UTF-8

private:
    std::string folder_;
    std::string reason_;
};
inline constexpr const char* kFolderErrorTitle = "フォルダ エラー";

[[noreturn]] void RaiseFolderError(const std::string& folder, const std::string& reason);
// The reason for a folder that cannot be made or entered: `what` with the
// system's own words in brackets when there are any.
std::string FolderReason(const std::string& what, const std::error_code& ec);

}  // namespace inkmoor::shell
