// The recognition machinery as the shell opens and closes it: the
// segmentation library libSorvan.so, or, with the engine switch at 0, the
// recognition library libScrivanEx.so itself. The library is loaded by its
// absolute path in the program folder and each function is bound by name at
// its first call; a library or function that cannot be bound raises run-time
// error 5.
#pragma once

#include <map>
#include <optional>
#include <string>

#include "ScrivanEx.h"
#include "engine/page_engine.h"
#include "platform/shared_library.h"

namespace inkmoor::shell {

inline constexpr const char* kSegmentationLibraryFile = "libSorvan.so";
inline constexpr const char* kRecognitionLibraryFile = "libScrivanEx.so";

class RecognitionLibrary {
public:
    // `nativePath`: the library file on disk, absolute (UTF-8).
    explicit RecognitionLibrary(std::string nativePath) : path_(std::move(nativePath)) {}
    const std::string& Path() const { return path_; }

    // Segmentation library (engine switch non-zero).
    int SorvanOpen(const std::string& basePath);
    int SorvanExe(int nPoints, const PenPoint* points, int* charsPerLine, int* lineCount, char* out);
    int SorvanEntry(int nPoints, const PenPoint* points, const char* code);
    int SorvanClose();
    // Recognition library (engine switch 0).
    int ScrivanLibraryOpen(const std::string& basePath);
    int ScrivanPatternEntry(int nPoints, const PenPoint* points, const char* code);
    int ScrivanLibraryClose();
    // The two reading entry points the built-in engine calls
    // (Scrivan_Pattern_Recognition, Daze_Pat_Recoh), bound now.
    engine::RecognitionEntries ReadingEntries();

    // Unloads the library file (after its close call).
    void Unload();
    bool Loaded() const { return library_.IsOpen(); }

private:
    void* Bind(const char* name);
    template <class F>
    F Function(const char* name) {
        return reinterpret_cast<F>(Bind(name));
    }

    std::string path_;
    platform::SharedLibrary library_;
    std::map<std::string, void*> bound_;
};

// The base path with which the libraries are opened: the program folder
// relative to the current folder, as the program spells it (Shift-JIS, '\'
// separators, a final '\'); ".\" when the two are one folder, as delivered.
// Only the names below the folders' common parent need a Shift-JIS
// spelling: nullopt when one of them has none. Both folders are on disk
// (UTF-8).
std::optional<std::string> LibraryBasePath(const std::string& programFolder, const std::string& currentFolder);

// The text of the library-failure box for an open result (-11 .. -14; any
// other code gives the empty text).
std::string LibraryOpenFailureText(int code);
inline constexpr const char* kLibraryOpenFailureTitle = "DLL OPEN エラー";

}  // namespace inkmoor::shell
