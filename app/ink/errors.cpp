/*
 * Throws platform::RuntimeError with the caller's number and text, never returning.
 */
#include "ink/errors.h"

#include "platform/window/runtime_error.h"

namespace inkmoor::ink {

void RaiseError(int number, const std::string& what) { throw platform::RuntimeError(number, what); }

}  // namespace inkmoor::ink
