/*
 * Names, examines and writes the numbered page files of a device folder, and brings the page
 * browser up to date afterwards. PrepareDeviceFolder has to come first, because PagePathOnDisk
 * builds on the name base it leaves in the ink state. ExaminePageSlot then compares a name with
 * the bytes to be stored, and the two write functions pass their outcome back to the caller.
 * RefreshCategory drops the cached rows before it indexes the folder again.
 */
#include "ink/page_store.h"


#include <cstdio>
#include <filesystem>
#include <system_error>

#include "ink/ink.h"
#include "ink/paths.h"
#include "platform/mapped_file.h"
#include "platform/sjis.h"

namespace inkmoor::ink {

// The width is a minimum, so 10000 would give five digits; kHighestPageNumber keeps names at four.
std::string FourDigits(int n) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d", n);
    return buf;
}

std::string PrepareDeviceFolder(InkState& ink, const InkEnv& env, int n) {
    ink.deviceFolder = DeviceFolderPath(env.dataFolder, n);
    ink.pageNameBase = PageNameBase(ink, ink.deviceFolder);
    std::error_code ec;
    std::filesystem::create_directories(ink.deviceFolder, ec);
    // Success also requires that the path is a directory now. The last test keeps an error from
    // is_directory itself instead of overwriting it.
    if (!ec && !std::filesystem::is_directory(ink.deviceFolder, ec) && !ec) ec = std::make_error_code(std::errc::not_a_directory);
    if (!ec) return {};
    return "フォルダ " + ink.deviceFolder + " を作れません。\n" + platform::WriteFailureReason({ec.value(), true, false});
}

std::string PageNameBase(const InkState& ink, const std::string& folder) {
    return folder + "/Page" + ink.dateYY + ink.dateMM + ink.dateDD + "-";
}

std::string PagePathOnDisk(const InkState& ink, int number) {
    return ink.pageNameBase + FourDigits(number) + ".dat";
}

PageSlot ExaminePageSlot(const std::string& nativePath, std::string_view bytes) {
    std::error_code ec;
    const auto st = std::filesystem::symlink_status(nativePath, ec);
    // Any error other than a missing name counts as Taken, so a name that cannot be examined is
    // never reported as free.
    if (ec && ec != std::errc::no_such_file_or_directory) return PageSlot::Taken;
    if (!std::filesystem::exists(st)) return PageSlot::Free;
    if (!std::filesystem::is_regular_file(st)) return PageSlot::Taken;
    // Read only when it is as long as the page, or the page and its end record.
    std::string held;
    const platform::WholeFile read = platform::ReadRegularFile(nativePath, bytes.size() + kEndRecord.size(), held);
    if (read.status == platform::WholeFileStatus::Empty) return bytes.empty() ? PageSlot::Same : PageSlot::Taken;
    if (read.status != platform::WholeFileStatus::Ok) return PageSlot::Taken;
    if (held == bytes) return PageSlot::Same;
    // For a page of 600 bytes this matches a file of 606 whose last 6 are the end record.
    if (held.size() == bytes.size() + kEndRecord.size() && held.compare(0, bytes.size(), bytes) == 0 &&
        std::string_view(held).substr(bytes.size()) == kEndRecord)
        return PageSlot::SameWithEndRecord;
    return PageSlot::Taken;
}

platform::WriteOutcome WriteNewPageFile(const std::string& nativePath, std::string_view bytes) {
    return platform::CreateNewFile(nativePath, bytes);
}

platform::WriteOutcome ReplacePageFile(const std::string& nativePath, std::string_view bytes) {
    return platform::ReplaceFile(nativePath, bytes);
}

void RefreshCategory(InkState& ink, InkEnv& env, int n) {
    ink.browserTab = static_cast<std::int16_t>(n);
    ink.categoryRows[n].clear();
    // ShowCategoryList only ever grows browserRows, so without this clear a category shrinking
    // from 12 rows to 9 would keep three old ones.
    ink.browserRows.clear();
    IndexDeviceFolder(ink, env, n);
    SizePageIndex(ink);
    env.picture2.Show();
    // browserCategory counts from 1 and n from 0, so n = 2 is on show when browserCategory is 3.
    if (ink.browserCategory == n + 1)
        ShowCategoryList(ink, env);
    else
        SwitchCategoryTab(ink, env, n);
}

}  // namespace inkmoor::ink
