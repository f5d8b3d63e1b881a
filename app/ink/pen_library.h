// The binding to the pen library libDigitalPen.so: opened by absolute path
// (never by search order) and each function bound by name at its first call.
// A library or function that cannot be bound raises platform::RuntimeError
// with the number kMissingLibraryError; the shell's pen opening takes that
// number on DigitalPen_Open as "pen library not installed".
#pragma once

#include <cstdint>
#include <string>

#include "platform/shared_library.h"

namespace inkmoor::ink {

inline constexpr int kMissingLibraryError = 5;
inline constexpr const char* kPenLibraryFileName = "libDigitalPen.so";

class PenLibrary {
public:
    PenLibrary() = default;
    // The library file, as a path on disk (UTF-8, absolute).
    explicit PenLibrary(std::string nativePath) : path_(std::move(nativePath)) {}
    ~PenLibrary();
    PenLibrary(const PenLibrary&) = delete;
    PenLibrary& operator=(const PenLibrary&) = delete;

    void SetPath(std::string nativePath);
    const std::string& Path() const { return path_; }
    bool Loaded() const { return library_.IsOpen(); }

    // The five calls; each binds the library and its function on first use.
    std::int32_t Open(std::int32_t window);
    std::int32_t Close();
    std::int32_t GetData(std::int16_t* status, std::int16_t* x, std::int16_t* y);
    std::int32_t UpLoad();
    std::int32_t Erase();
    // Why the last call failed, as the library says it (our stand-in's
    // DigitalPen_LastError); empty when it gives no reason or has no such
    // function. Never raises.
    std::string LastError();

    // Number of Close calls made through this binding (for checks of the
    // shutdown path).
    int CloseCalls() const { return closeCalls_; }

    // Unbinds the functions and unloads the library.
    void Unload();

private:
    void* Bind(const char* name, void*& slot);

    std::string path_;
    platform::SharedLibrary library_;
    void* open_ = nullptr;
    void* close_ = nullptr;
    void* getData_ = nullptr;
    void* upLoad_ = nullptr;
    void* erase_ = nullptr;
    void* lastError_ = nullptr;
    int closeCalls_ = 0;
};

}  // namespace inkmoor::ink
