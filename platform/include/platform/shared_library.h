// A shared library opened by its absolute path, never by the search order of
// the dynamic loader, and its functions looked up by name.
#pragma once

#include <string>

namespace platform {

class SharedLibrary {
public:
    SharedLibrary() = default;
    ~SharedLibrary() { Close(); }
    SharedLibrary(const SharedLibrary&) = delete;
    SharedLibrary& operator=(const SharedLibrary&) = delete;
    SharedLibrary(SharedLibrary&& other) noexcept;
    SharedLibrary& operator=(SharedLibrary&& other) noexcept;

    // Loads the library at `absolutePath` (UTF-8), resolving all its symbols
    // now; false when the path is not absolute or the library cannot be
    // loaded (Error() says why). A library already open is closed first.
    bool Open(const std::string& absolutePath);
    bool IsOpen() const { return handle_ != nullptr; }
    // The address of the exported symbol, nullptr when it is missing or no
    // library is open.
    void* Symbol(const char* name) const;
    void Close();
    const std::string& Error() const { return error_; }
    const std::string& Path() const { return path_; }

private:
    void* handle_ = nullptr;
    std::string path_;
    std::string error_;
};

}  // namespace platform
