/*
 * Wraps one dlopen handle with a single owner. Open lets go of the previous library before it
 * loads another, Symbol looks a name up in the current one, and Close or a move leaves a null
 * handle behind, which Symbol and Close test first.
 */
#include "platform/shared_library.h"

#include <dlfcn.h>

#include <utility>

namespace platform {

SharedLibrary::SharedLibrary(SharedLibrary&& other) noexcept
    : handle_(std::exchange(other.handle_, nullptr)), path_(std::move(other.path_)), error_(std::move(other.error_)) {}

SharedLibrary& SharedLibrary::operator=(SharedLibrary&& other) noexcept {
    if (this != &other) {
        Close();
        handle_ = std::exchange(other.handle_, nullptr);
        path_ = std::move(other.path_);
        error_ = std::move(other.error_);
    }
    return *this;
}

bool SharedLibrary::Open(const std::string& absolutePath) {
    Close();
    path_ = absolutePath;
    error_.clear();
    // dlopen searches the library path for a name without a slash, so a relative name is turned
    // away here, with the reason kept in error_.
    if (absolutePath.empty() || absolutePath.front() != '/') {
        error_ = "not an absolute path: " + absolutePath;
        return false;
    }
    handle_ = ::dlopen(absolutePath.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle_) {
        const char* e = ::dlerror();
        error_ = e ? e : "cannot load " + absolutePath;
        return false;
    }
    return true;
}

void* SharedLibrary::Symbol(const char* name) const {
    if (!handle_) return nullptr;
    ::dlerror();
    return ::dlsym(handle_, name);
}

void SharedLibrary::Close() {
    if (handle_) ::dlclose(handle_);
    handle_ = nullptr;
}

}  // namespace platform
