// sorvansample: recognises the stored page "Page079999-0001.dat" of the
// current folder with the segmentation library and prints its lines.
#include <cstdio>
#include <new>
#include <string>
#include <vector>

#include "Sorvan.h"
#include "page_file.h"
#include "platform/module_path.h"
#include "platform/sjis.h"

namespace {

constexpr const char* kPageFile = "Page079999-0001.dat";
constexpr std::size_t kResultBytes = 5000;

// Prints UTF-8 source text as Shift-JIS.
void Say(const std::string& utf8) {
    auto sjis = platform::Utf8ToSjis(utf8);
    const std::string& text = sjis ? *sjis : utf8;
    std::fwrite(text.data(), 1, text.size(), stdout);
}

void WaitForUser() {
    std::fflush(stdout);
    std::getchar();
}

// The folder of the loaded libSorvan.so as a Shift-JIS base path ending in
// a backslash; empty when it cannot be found.
std::string LibraryFolder() {
    return platform::SjisFolder(platform::ModuleFolder(reinterpret_cast<const void*>(&Sorvan_Open)))
        .value_or(std::string());
}

int Run() {
    const std::string base = LibraryFolder();
    const int opened = base.empty() ? -11 : Sorvan_Open(base.c_str());
    if (opened < 0) {
        if (opened == -11) {
            Say("ライブラリーが見当たりません。\n");
        } else {
            Say("文字認識ライブラリのOPEN エラー。プログラムを終了します。\n");
            std::printf("%d\n", opened);
        }
        WaitForUser();
        return 0;
    }

    try {
        std::vector<char> result(kResultBytes, 0);
        sorvansample::PageFile page = sorvansample::ReadPageFile(kPageFile);
        // A page file larger than the application takes is refused as one
        // that cannot be read.
        if (page.status != sorvansample::PageFileStatus::Ok) {
            Say("テストデータが在りません。\n");
            WaitForUser();
            Sorvan_Close();
            return 0;
        }
        int charsPerLine = 0, lineCount = 0;
        const int r = Sorvan_Exe(static_cast<int>(page.points.size()), page.points.data(), &charsPerLine, &lineCount,
                                 result.data());
        if (r < 1) {
            Say("文字認識エラー\n");
            std::printf("%d\n", r);
            WaitForUser();
            Sorvan_Close();
            return 0;
        }
        Say("総文字数(空白を含む)＝");
        std::printf("%d   ", r);
        Say("横の文字数＝");
        std::printf("%d   ", charsPerLine);
        Say("行数＝");
        std::printf("%d\n\n", lineCount);
        const std::size_t lineBytes = 2 * static_cast<std::size_t>(charsPerLine);
        for (int l = 0; l < lineCount; ++l) {
            std::fwrite(result.data() + lineBytes * static_cast<std::size_t>(l), 1, lineBytes, stdout);
            std::fputc('\n', stdout);
        }
        WaitForUser();
        Sorvan_Close();
        return 1;
    } catch (const std::bad_alloc&) {
        Say("メモリの確保に失敗しました。プログラムを終了します。\n");
        WaitForUser();
        Sorvan_Close();
        return 0;
    }
}

}  // namespace

int main() { return Run(); }
