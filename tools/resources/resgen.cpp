// Draws the application's pictures into a folder:
//   app/NAME.bmp      the application's bitmap resources
//   manual/FILE.bmp   the manual generator's seventeen picture files
//   viewer/MANUAL.bmp the manual viewer's window icon
//   loose/caret.bmp, loose/kesigomu.ico  files of the program folder
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>

#include "pictures.h"
#include "platform/window/bmp_file.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: resgen OUTPUT_FOLDER\n");
        return 2;
    }
    try {
        const fs::path out = argv[1];
        for (const char* sub : {"app", "manual", "viewer", "loose"}) fs::create_directories(out / sub);
        for (const auto& [name, pic] : pictures::AppBitmaps())
            platform::SaveBmpFile(pic, (out / "app" / (name + ".bmp")).string());
        for (const auto& [name, pic] : pictures::ManualPictures())
            platform::SaveBmpFile(pic, (out / "manual" / name).string());
        platform::SaveBmpFile(pictures::ManualIcon(), (out / "viewer" / "MANUAL.bmp").string());
        platform::SaveBmpFile(pictures::Caret(), (out / "loose" / "caret.bmp").string());
        const std::string ico = pictures::EraserCursorIco();
        std::ofstream f(out / "loose" / "kesigomu.ico", std::ios::binary | std::ios::trunc);
        f.write(ico.data(), static_cast<std::streamsize>(ico.size()));
        if (!f.flush()) throw std::runtime_error("cannot write kesigomu.ico");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "resgen: %s\n", e.what());
        return 1;
    }
    return 0;
}
