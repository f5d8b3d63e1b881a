// The pen's memory unit: upload into page files of the airpen folder, and
// erase. Both library calls block; the main windows are disabled and the
// busy panel is shown while they run.
#include "ink/pen_memory.h"

#include <filesystem>
#include <string>
#include <system_error>

#include "ink/ink.h"
#include "ink/page_canvas.h"
#include "ink/page_store.h"
#include "platform/mapped_file.h"
#include "platform/window/message_box.h"
#include "platform/window/runtime_error.h"

namespace inkmoor::ink {
namespace {

constexpr const char* kUploadErrorTitle = "UpLoad エラー";
constexpr const char* kNotConnected = "airpen が接続されていません。";
constexpr const char* kNotInstalled = "airpen がインストールされていません。";
constexpr int kAirpenCategory = 0;

// Runs a blocking pen-library call with MAINFORM, FORM2 and MES_BOX
// disabled and the busy panel shown; the windows accept input again and the
// panel goes when the call has returned (or raised a run-time error).
template <class Call>
std::int32_t BusyPenCall(InkEnv& env, const char* title, const char* line, Call call) {
    struct Enable {
        InkEnv& env;
        ~Enable() {
            if (env.hooks.enableMainWindows) env.hooks.enableMainWindows(true);
            env.mesBox.Hide();
        }
    };
    if (env.hooks.enableMainWindows) env.hooks.enableMainWindows(false);
    Enable enableAgain{env};
    env.msgTitle = title;
    env.infoLine1 = line;
    env.infoLine2.clear();
    if (env.hooks.showBusyPanel) env.hooks.showBusyPanel();
    return call();
}

// The text of a failed pen call's box: its message and, on a line of its
// own, the reason the pen library gives, when it gives one.
std::string WithPenReason(InkEnv& env, const std::string& text) {
    const std::string reason = env.pen.LastError();
    return reason.empty() ? text : text + "\n\n" + reason;
}

const char* UploadResultText(std::int32_t result) {
    switch (result) {
        case -1: return "同期ライブラリの初期化に失敗しました。";
        case -2: return "airpen が USB 接続されていません。";
        case -3: return "データの要求に失敗しました。";
        case -4: return "ページカウントの取得に失敗しました。";
        case -5: return "ページデータの取得に失敗しました。";
        case -6: return "アップロードするデータはありません。";
        case -7: return "デバイスのクローズに失敗しました。";
        default: return "アップロードに失敗しました。";
    }
}

std::int32_t Int32At(std::string_view b, std::size_t at) {
    std::uint32_t v = 0;
    for (int k = 3; k >= 0; --k) v = (v << 8) | static_cast<std::uint8_t>(b[at + k]);
    return static_cast<std::int32_t>(v);
}

// Writes the pages of an upload under the first free numbers of the day.
// False (with the reason in `why`) when a page could not be stored; the
// pages before it stay stored.
bool StoreUploadedPages(InkState& ink, const UploadPages& upload, std::string& why) {
    int number = 1;
    for (std::size_t p = 0; p < upload.pages.size(); ++p) {
        const std::string_view page = upload.pages[p];
        // The last page of the upload ends with a PenUp record: the pen
        // leaves it open when its memory ends inside a stroke.
        const bool last = upload.lastPageKept && p + 1 == upload.pages.size();
        std::string bytes(page);
        if (last && static_cast<std::uint8_t>(page[page.size() - 6]) != kPenUp) bytes += kEndRecord;
        for (;; ++number) {
            if (number > kHighestPageNumber) {
                why = "本日のページ番号 0001～9999 が全て使われています。残りのページは保存されませんでした。";
                return false;
            }
            const std::string path = PagePathOnDisk(ink, number);
            // The same page uploaded before, with or without the end record
            // it got as the last page of that upload, is replaced: nothing is
            // stored twice. Another page is never replaced.
            const PageSlot slot = ExaminePageSlot(path, page);
            if (slot == PageSlot::Taken) continue;
            const bool endRecordAdded = bytes.size() != page.size();
            const bool asWritten = (slot == PageSlot::Same && !endRecordAdded) ||
                                   (slot == PageSlot::SameWithEndRecord && endRecordAdded);
            platform::WriteOutcome stored;
            if (slot == PageSlot::Free)
                stored = WriteNewPageFile(path, bytes);
            else if (!asWritten)
                stored = ReplacePageFile(path, bytes);
            if (!stored) {
                why = "ページファイル " + path.substr(path.find_last_of('/') + 1) + " を書き込めません。\n" +
                      platform::WriteFailureReason(stored);
                return false;
            }
            break;
        }
        ++number;
    }
    return true;
}

}  // namespace

std::optional<UploadPages> SplitUploadFile(std::string_view b) {
    if (b.size() < 4) return std::nullopt;
    const std::int32_t pageCount = Int32At(b, 0);
    if (pageCount < 0) return std::nullopt;
    UploadPages upload;
    std::size_t at = 4;
    for (std::int32_t p = 0; p < pageCount; ++p) {
        if (b.size() - at < 4) return std::nullopt;
        const std::int32_t records = Int32At(b, at);
        at += 4;
        if (records < 0 || static_cast<std::uint64_t>(records) * 6 > b.size() - at) return std::nullopt;
        const std::size_t size = static_cast<std::size_t>(records) * 6;
        upload.lastPageKept = records >= 3;
        if (upload.lastPageKept) upload.pages.push_back(b.substr(at, size));
        at += size;
    }
    if (at != b.size()) return std::nullopt;
    return upload;
}

void EraseMemoryUnit(InkState& ink, InkEnv& env) {
    if (ink.penState != kPenReady) {
        env.libResult = -9;
        env.msgText = ink.penState == kPenNotConnected ? kNotConnected : kNotInstalled;
    } else {
        try {
            env.libResult = BusyPenCall(env, "メモリユニット消去", "    メモリユニットを消去中です。しばらくお待ち下さい。",
                                        [&] { return env.pen.Erase(); });
        } catch (const platform::RuntimeError& e) {
            // A pen library without its erase function: reported like a
            // library that is not installed, the program goes on.
            if (e.Number() != kMissingLibraryError) throw;
            env.libResult = -9;
            env.msgText = kNotInstalled;
        }
        switch (env.libResult) {
            case -2: env.msgText = "airpen が USB 接続されていません。"; break;
            case -7: env.msgText = "デバイスのクローズに失敗しました。"; break;
            case -8: env.msgText = "ページを削除できません。"; break;
            case -9: break;
            default: env.msgText = "メモリユニットを消去できませんでした。"; break;
        }
    }
    env.mesBox.Hide();
    if (env.libResult != 1) StopBox(env, "メモリ消去エラー", WithPenReason(env, env.msgText));
}

void UploadPenMemory(InkState& ink, InkEnv& env) {
    // The pen library leaves the memory in the upload file of the current
    // folder (the work folder); a file of an earlier upload goes first.
    const std::filesystem::path uploadFile(kUploadFileName);
    std::error_code ec;
    if (std::filesystem::exists(std::filesystem::symlink_status(uploadFile, ec))) std::filesystem::remove(uploadFile, ec);
    if (ink.penState != kPenReady) {
        env.libResult = -8;
        env.msgText = ink.penState == kPenNotConnected ? kNotConnected : kNotInstalled;
    } else {
        env.libResult = BusyPenCall(env, "UpLoad", "     ＵＰ ＬＯＡＤ 中 です。しばらくお待ち下さい。",
                                    [&] { return env.pen.UpLoad(); });
        env.msgText = UploadResultText(env.libResult);
    }
    env.mesBox.Hide();
    if (env.libResult != 1) {
        StopBox(env, kUploadErrorTitle, WithPenReason(env, env.msgText));
        return;
    }
    // The whole file is read and its counts checked before any page is made;
    // a file larger than any memory unit holds is not read at all.
    std::string bytes;
    platform::WholeFile read;
    if (std::filesystem::is_regular_file(std::filesystem::symlink_status(uploadFile, ec)))
        read = platform::ReadRegularFile(uploadFile.string(), kUploadFileLimit, bytes);
    if (read.status == platform::WholeFileStatus::TooLarge) {
        env.msgText = "アップロードファイル temp@work が大きすぎます（" + std::to_string(read.size) +
                      " バイト）。ページは保存されませんでした。";
        StopBox(env, kUploadErrorTitle, env.msgText);
        return;
    }
    if (read.status != platform::WholeFileStatus::Ok && read.status != platform::WholeFileStatus::Empty) {
        env.msgText = "アップロードファイル temp@work を読めません。";
        StopBox(env, kUploadErrorTitle, env.msgText);
        return;
    }
    const auto upload = SplitUploadFile(bytes);
    if (!upload) {
        env.msgText = "アップロードファイルが壊れています。ページは保存されませんでした。";
        StopBox(env, kUploadErrorTitle, env.msgText);
        return;
    }
    std::string why = PrepareDeviceFolder(ink, env, kAirpenCategory);
    const bool complete = why.empty() && StoreUploadedPages(ink, *upload, why);
    if (!complete) {
        // The memory unit is not offered for erasing: not all of it is stored.
        env.msgText = why;
        StopBox(env, kUploadErrorTitle, env.msgText);
    } else {
        const auto answer = platform::ShowMessageBox({"メモリユニットのページデータを消去しますか？", "データの消去",
                                                      platform::MsgButtons::YesNo, platform::MsgIcon::Exclamation});
        env.msgAnswer = static_cast<std::uint8_t>(answer);
        if (answer == platform::MsgAnswer::Yes) EraseMemoryUnit(ink, env);
    }
    RefreshCategory(ink, env, kAirpenCategory);
}

void UploadPenData(InkState& ink, InkEnv& env) {
    if (env.commandWord == "sel1")
        UploadPenMemory(ink, env);
    else if (env.commandWord == "sel2")
        ImportInkFile(ink, env);
}

}  // namespace inkmoor::ink
