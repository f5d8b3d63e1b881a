/*
 * Throws the application's run-time and folder errors and words the reason for a folder failure.
 */
#include "shell/errors.h"

#include "platform/window/runtime_error.h"

namespace inkmoor::shell {

void RaiseError(int number, const std::string& what) { throw platform::RuntimeError(number, what); }

void RaiseFolderError(const std::string& folder, const std::string& reason) { throw FolderError(folder, reason); }

std::string FolderReason(const std::string& what, const std::error_code& ec) {
    // A zero code gives the text alone, without empty brackets.
    return ec ? what + "（" + ec.message() + "）" : what;
}

}  // namespace inkmoor::shell
