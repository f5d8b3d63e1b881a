// Import of a TechNote ink file (*.DNT) into one page file of the Technote
// folder. The file is read whole and decoded before the page is made, so a
// broken file leaves the folder as it was.
#include "ink/file_dialog.h"
#include "ink/ink.h"
#include "ink/page_canvas.h"
#include "ink/page_store.h"
#include "ink/pen_memory.h"
#include "platform/mapped_file.h"

namespace inkmoor::ink {
namespace {

constexpr std::size_t kHeaderBytes = 64;
constexpr std::size_t kSampleBytes = 8;
// The largest ink file read into memory. Its size says little about its
// page: a pen-down sample that does not count makes no record, so the
// records are counted as the samples are decoded.
constexpr std::uint64_t kInkFileLimit = 64ull << 20;
constexpr std::size_t kRecordBytes = 6;
constexpr std::uint8_t kSampleMarker = 0x10;
constexpr int kTechnoteCategory = 1;
constexpr const char* kFormatErrorTitle = "Format エラー";
constexpr const char* kTooLargeText = "インクファイルが大きすぎます。ページは作られませんでした。";

void AppendRecord(std::string& out, std::int16_t code, std::int16_t x, std::int16_t y) {
    for (std::int16_t v : {code, x, y}) {
        out.push_back(static_cast<char>(static_cast<std::uint16_t>(v) & 0xFF));
        out.push_back(static_cast<char>(static_cast<std::uint16_t>(v) >> 8));
    }
}

// The extension of a chosen file: its name (after the last separator) from
// the first full stop on.
std::string Extension(const std::string& path) {
    const std::string name = path.substr(path.find_last_of('/') + 1);
    const auto dot = name.find('.');
    return dot == std::string::npos ? std::string() : name.substr(dot);
}

const char* RefusalText(InkFileStatus s) {
    switch (s) {
        case InkFileStatus::Truncated: return "インクファイルが途中で切れています。ページは作られませんでした。";
        case InkFileStatus::BrokenSample: return "インクファイルのデータが壊れています。ページは作られませんでした。";
        case InkFileStatus::NoStroke: return "インクファイルに筆跡がありません。ページは作られませんでした。";
        case InkFileStatus::TooManyPoints: return kTooLargeText;
        case InkFileStatus::Ok: break;
    }
    return "";
}

}  // namespace

InkFileDecode DecodeInkFile(std::string_view b) {
    InkFileDecode d;
    if (b.size() <= kHeaderBytes) {
        d.status = InkFileStatus::NoStroke;
        return d;
    }
    const std::size_t samples = (b.size() - kHeaderBytes) / kSampleBytes;
    if ((b.size() - kHeaderBytes) % kSampleBytes != 0) {
        d.status = InkFileStatus::Truncated;
        d.sample = samples;
        return d;
    }
    bool penDown = false, anyStroke = false;
    for (std::size_t k = 0; k < samples; ++k) {
        const auto* s = reinterpret_cast<const std::uint8_t*>(b.data() + kHeaderBytes + kSampleBytes * k);
        if (s[0] == 0xA1 || s[0] == 0xA5) {
            if (s[6] != kSampleMarker) continue;  // a pen-down sample that does not count
            // The high parts are 7-bit: bit 7 set is a broken sample, not a
            // coordinate beyond the digitizer's 14 bits.
            if ((s[2] & 0x80) != 0 || (s[4] & 0x80) != 0) {
                d.status = InkFileStatus::BrokenSample;
                d.sample = k;
                d.pageBytes.clear();
                return d;
            }
            const auto x = static_cast<std::int16_t>(s[2] * 128 + (s[1] & 0x7F));
            const auto y = static_cast<std::int16_t>(s[4] * 128 + (s[3] & 0x7F));
            AppendRecord(d.pageBytes, penDown ? kPenMove : kPenDown, x, y);
            penDown = anyStroke = true;
        } else {
            penDown = false;
            AppendRecord(d.pageBytes, kPenUp, 0, 0);
        }
        if (d.pageBytes.size() > kRecordBytes * static_cast<std::size_t>(kPointCapacity)) {
            d.status = InkFileStatus::TooManyPoints;
            d.sample = k;
            d.pageBytes.clear();
            return d;
        }
    }
    if (!anyStroke) {
        d.status = InkFileStatus::NoStroke;
        d.pageBytes.clear();
    }
    return d;
}

void ImportInkFile(InkState& ink, InkEnv& env) {
    OpenFileRequest request;
    request.title = "インクファイルのＯＰＥＮ";
    request.filters = {{"インクファイル(*.DNT)", "*.DNT"}, {"全てのファイル(*.*)", "*.*"}};
    request.initialFile = ink.lastInkFile;
    const auto chosen = ChooseOpenFile(env, request);
    if (!chosen || chosen->empty()) return;  // cancelled
    if (Extension(*chosen) != ".DNT") {
        StopBox(env, kFormatErrorTitle, "ファイルの形式が異なります。");
        return;
    }
    struct BusyPointer {
        InkEnv& env;
        explicit BusyPointer(InkEnv& e) : env(e) { env.mainForm.SetCursor(platform::CursorShape::Busy); }
        ~BusyPointer() { env.mainForm.SetCursor(platform::CursorShape::Arrow); }
    };
    std::string bytes;
    {
        BusyPointer busy(env);
        // Measured before it is read: a file too large for memory is
        // refused unread.
        const platform::WholeFile read = platform::ReadRegularFile(*chosen, kInkFileLimit, bytes);
        if (read.status == platform::WholeFileStatus::TooLarge) {
            StopBox(env, kFormatErrorTitle, kTooLargeText);
            return;
        }
        if (read.status != platform::WholeFileStatus::Ok && read.status != platform::WholeFileStatus::Empty) {
            StopBox(env, kFormatErrorTitle, "インクファイルを読めません。");
            return;
        }
        const InkFileDecode page = DecodeInkFile(bytes);
        if (page.status != InkFileStatus::Ok) {
            StopBox(env, kFormatErrorTitle, RefusalText(page.status));
            return;
        }
        if (const std::string why = PrepareDeviceFolder(ink, env, kTechnoteCategory); !why.empty()) {
            StopBox(env, "インクファイル エラー", why);
            return;
        }
        // The first free number of the day; an existing page is never replaced.
        int number = 1;
        std::string path;
        for (; number <= kHighestPageNumber; ++number) {
            path = PagePathOnDisk(ink, number);
            if (ExaminePageSlot(path, std::string()) == PageSlot::Free) break;
        }
        if (number > kHighestPageNumber) {
            StopBox(env, "インクファイル エラー", "本日のページ番号 0001～9999 が全て使われています。");
            return;
        }
        if (const platform::WriteOutcome stored = WriteNewPageFile(path, page.pageBytes); !stored) {
            StopBox(env, "インクファイル エラー", "ページファイルを書き込めません。\n" + platform::WriteFailureReason(stored));
            return;
        }
        ink.lastInkFile = *chosen;
    }
    RefreshCategory(ink, env, kTechnoteCategory);
}

}  // namespace inkmoor::ink
