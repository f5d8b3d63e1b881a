// Opens the recognition library on the data tree in the program's own
// folder and reports the result: exit 0 when the library opens.
#include <ScrivanEx.h>

#include <cstdio>
#include <string>

#include "platform/module_path.h"
#include "platform/sjis.h"

int main() {
    const std::string folder = platform::ExecutableFolder();
    const auto base = platform::SjisFolder(folder);
    if (folder.empty() || !base) {
        std::printf("scrivan-check: the program's folder cannot be found\n");
        return 1;
    }
    const int result = Scrivan_Library_Open(base->c_str());
    if (result != SCRIVAN_OK) {
        std::printf("Scrivan_Library_Open: %d (the recognition data under %s cannot be loaded)\n", result,
                    folder.c_str());
        return 1;
    }
    std::printf("Scrivan_Library_Open: %d (recognition data loaded from %s)\n", result, folder.c_str());
    const int closed = Scrivan_Library_Close();
    std::printf("Scrivan_Library_Close: %d\n", closed);
    return closed == SCRIVAN_OK ? 0 : 1;
}
