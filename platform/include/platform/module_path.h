// Folders of the running program and of a loaded shared library.
#pragma once

#include <string>

namespace platform {

// The folder (UTF-8, ending in '/') of the shared object or program that
// contains `address`; empty when it cannot be found.
std::string ModuleFolder(const void* address);
// Full UTF-8 path of the shared object or program that contains `address`.
std::string ModulePath(const void* address);
// The folder (UTF-8, ending in '/') of the running program.
std::string ExecutableFolder();

}  // namespace platform
