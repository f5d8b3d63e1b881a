/*
 * Asks the dynamic loader which object holds an address, or the kernel which program runs, and
 * cuts the path to its folder; failed lookups give an empty string.
 */
#include "platform/module_path.h"

#include <dlfcn.h>
#include <limits.h>
#include <stdlib.h>
#include <unistd.h>

namespace platform {
namespace {

std::string FolderOf(const std::string& path) {
    auto slash = path.rfind('/');
    // The slash stays: /opt/a/b.so gives /opt/a/. An empty path from a failed ModulePath stays
    // empty.
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace

std::string ModulePath(const void* address) {
    Dl_info info {};
    if (::dladdr(address, &info) == 0 || info.dli_fname == nullptr) return {};
    char resolved[PATH_MAX];
    if (::realpath(info.dli_fname, resolved) == nullptr) return {};
    return resolved;
}

std::string ModuleFolder(const void* address) { return FolderOf(ModulePath(address)); }

std::string ExecutableFolder() {
    char buf[PATH_MAX];
    // readlink writes no terminating null, so the string takes its length from n.
    ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return {};
    return FolderOf(std::string(buf, static_cast<size_t>(n)));
}

}  // namespace platform
