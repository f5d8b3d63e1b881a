/*
 * Forwards pen calls to a library loaded at run time. The five device calls go through Bind, which
 * opens the library if needed and keeps the function's address in that call's slot; the caller
 * casts it to the matching signature. Unloading empties the slots, so the next call binds afresh
 * from the current path.
 */
#include "ink/pen_library.h"

#include "ink/errors.h"

namespace inkmoor::ink {
namespace {

using OpenFn = std::int32_t (*)(std::int32_t);
using VoidFn = std::int32_t (*)();
using GetDataFn = std::int32_t (*)(std::int16_t*, std::int16_t*, std::int16_t*);

}  // namespace

PenLibrary::~PenLibrary() { Unload(); }

void PenLibrary::SetPath(std::string nativePath) {
    Unload();
    path_ = std::move(nativePath);
}

void PenLibrary::Unload() {
    // Bind returns a non-null slot as it stands, so no address may outlast the library it points
    // into.
    open_ = close_ = getData_ = upLoad_ = erase_ = lastError_ = nullptr;
    library_.Close();
}

void* PenLibrary::Bind(const char* name, void*& slot) {
    if (slot) return slot;
    // Only by absolute path, never through the loader's search order.
    if (!library_.IsOpen() && !library_.Open(path_))
        RaiseError(kMissingLibraryError, "cannot load the pen library " + path_ + ": " + library_.Error());
    slot = library_.Symbol(name);
    // The slot is still null here, so a later call looks the name up again.
    if (!slot) RaiseError(kMissingLibraryError, std::string("the pen library has no function ") + name);
    return slot;
}

std::int32_t PenLibrary::Open(std::int32_t window) {
    return reinterpret_cast<OpenFn>(Bind("DigitalPen_Open", open_))(window);
}

std::int32_t PenLibrary::Close() {
    // Counted before binding, so a call that raises counts too.
    ++closeCalls_;
    return reinterpret_cast<VoidFn>(Bind("DigitalPen_Close", close_))();
}

std::int32_t PenLibrary::GetData(std::int16_t* status, std::int16_t* x, std::int16_t* y) {
    return reinterpret_cast<GetDataFn>(Bind("DigitalPen_GetData", getData_))(status, x, y);
}

std::int32_t PenLibrary::UpLoad() { return reinterpret_cast<VoidFn>(Bind("DigitalPen_UpLoad", upLoad_))(); }

std::int32_t PenLibrary::Erase() { return reinterpret_cast<VoidFn>(Bind("DigitalPen_Erase", erase_))(); }

std::string PenLibrary::LastError() {
    using LastErrorFn = const char* (*)();
    // Asking for a reason never loads the library.
    if (!library_.IsOpen()) return {};
    if (!lastError_) lastError_ = library_.Symbol("DigitalPen_LastError");
    if (!lastError_) return {};
    const char* reason = reinterpret_cast<LastErrorFn>(lastError_)();
    return reason ? reason : "";
}

}  // namespace inkmoor::ink
