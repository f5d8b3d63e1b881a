/*
 * Gives the shell typed calls into a recognition library that is loaded at run time, and works out
 * the folder spelling and failure texts needed to open it. Each wrapper names its function and
 * signature; the lookup behind it loads the library on first use and remembers the address. The
 * library's own close call has to come before Unload, since a wrapper called afterwards would load
 * the file again.
 */
#include "shell/recognition_library.h"

#include <filesystem>
#include <system_error>

#include "platform/sjis.h"
#include "shell/errors.h"

namespace inkmoor::shell {

void* RecognitionLibrary::Bind(const char* name) {
    if (auto it = bound_.find(name); it != bound_.end()) return it->second;
    if (!library_.IsOpen() && !library_.Open(path_)) RaiseError(kErrInvalidCall, library_.Error());
    void* f = library_.Symbol(name);
    if (!f) RaiseError(kErrInvalidCall, std::string("no function ") + name + " in " + path_);
    // Only addresses that were found are kept, so a failed lookup is tried afresh at the next
    // call.
    bound_[name] = f;
    return f;
}

int RecognitionLibrary::SorvanOpen(const std::string& basePath) {
    // The cast checks nothing: the signature written here must match the library's own.
    return Function<int (*)(const char*)>("Sorvan_Open")(basePath.c_str());
}

int RecognitionLibrary::SorvanExe(int nPoints, const PenPoint* points, int* charsPerLine, int* lineCount, char* out) {
    return Function<int (*)(int, const PenPoint*, int*, int*, char*)>("Sorvan_Exe")(nPoints, points, charsPerLine,
                                                                                    lineCount, out);
}

int RecognitionLibrary::SorvanEntry(int nPoints, const PenPoint* points, const char* code) {
    return Function<int (*)(int, const PenPoint*, const char*)>("Sorvan_Entry")(nPoints, points, code);
}

int RecognitionLibrary::SorvanClose() { return Function<int (*)()>("Sorvan_Close")(); }

int RecognitionLibrary::ScrivanLibraryOpen(const std::string& basePath) {
    return Function<int (*)(const char*)>("Scrivan_Library_Open")(basePath.c_str());
}

int RecognitionLibrary::ScrivanPatternEntry(int nPoints, const PenPoint* points, const char* code) {
    return Function<int (*)(int, const PenPoint*, const char*)>("Scrivan_Pattern_Entry")(nPoints, points, code);
}

int RecognitionLibrary::ScrivanLibraryClose() { return Function<int (*)()>("Scrivan_Library_Close")(); }

engine::RecognitionEntries RecognitionLibrary::ReadingEntries() {
    using Reader = int (*)(int, const PenPoint*, Candidate*);
    // These pointers are called without going through Bind, so they must not be used after Unload.
    engine::RecognitionEntries entries;
    entries.recognise = Function<Reader>("Scrivan_Pattern_Recognition");
    entries.recogniseH = Function<Reader>("Daze_Pat_Recoh");
    return entries;
}

void RecognitionLibrary::Unload() {
    // Bind answers from this map before it looks at the library, so an entry left here would lead
    // into unloaded code.
    bound_.clear();
    library_.Close();
}

std::optional<std::string> LibraryBasePath(const std::string& programFolder, const std::string& currentFolder) {
    namespace fs = std::filesystem;
    // Compared as the system resolves them, so that ".." leads where it
    // seems to lead also past a symbolic link.
    std::error_code ec;
    const fs::path program = fs::weakly_canonical(programFolder, ec);
    if (ec) return std::nullopt;
    const fs::path current = fs::weakly_canonical(currentFolder, ec);
    if (ec) return std::nullopt;
    // Purely textual, hence the resolving above: /opt/a/prog seen from /opt/a/work gives ../prog.
    const fs::path relative = program.lexically_relative(current);
    if (relative.empty()) return std::nullopt;
    if (relative == ".") return std::string(".\\");
    return platform::SjisFolder(relative.string());
}

std::string LibraryOpenFailureText(int code) {
    switch (code) {
        case -11: return "ライブラリーが見当たりません。";
        case -12: return "ファイルマップエラー   ";
        case -13: return "マップビューエラー     ";
        case -14: return "メモリーが確保出来ません。";
        // On an empty text the start-up code keeps the message it already has, such as the reason
        // a pair table is broken.
        default: return {};
    }
}

}  // namespace inkmoor::shell
