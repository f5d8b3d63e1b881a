// Page file names: "Page" + YYMMDD + "-" + four-digit number + ".dat", and
// the next free name of the day for a saved live page: one above the highest
// non-empty page among 1 to 30.
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "ink/ink.h"
#include "ink/page_store.h"
#include "ink/paths.h"

namespace inkmoor::ink {
namespace {

constexpr int kHighestExamined = 30;

enum class Candidate { Free, Used };

// A candidate is used when it is a non-empty file, or a symbolic link (never
// written through); a folder, a missing name and an empty file are free.
Candidate Examine(const std::string& path) {
    std::error_code ec;
    const auto st = std::filesystem::symlink_status(path, ec);
    if (ec || !std::filesystem::exists(st)) return Candidate::Free;
    if (std::filesystem::is_symlink(st)) return Candidate::Used;
    if (!std::filesystem::is_regular_file(st)) return Candidate::Free;
    const auto size = std::filesystem::file_size(path, ec);
    if (ec) FileError(path + ": cannot measure the page file");
    return size != 0 ? Candidate::Used : Candidate::Free;
}

std::string NextPageName(InkState& ink, const InkEnv& env, int category) {
    ink.pageNameBase = PageNameBase(ink, DeviceFolderPath(env.dataFolder, category));
    int highest = 0;
    for (int k = 1; k <= kHighestExamined; ++k)
        if (Examine(ink.pageNameBase + FourDigits(k) + ".dat") == Candidate::Used) highest = k;
    // Past page 30 (only 31 can be in use here) the first free number
    // follows, so that a non-empty page is never replaced.
    for (int k = highest + 1; k <= kHighestPageNumber; ++k) {
        const std::string name = ink.pageNameBase + FourDigits(k) + ".dat";
        if (k <= kHighestExamined || Examine(name) == Candidate::Free) return name;
    }
    return {};  // every number of the day is in use: no name, nothing is saved
}

}  // namespace

void SetPageDate(InkState& ink, const platform::LocalTime& today) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d/%02d/%02d", today.year % 10000, today.month % 100, today.day % 100);
    const std::string text(buf);
    ink.dateYY = text.substr(2, 2);
    ink.dateMM = text.substr(5, 2);
    ink.dateDD = text.substr(8, 2);
}

std::string WorkFilePath(const InkEnv& env) {
    std::string folder = env.exeFolder;
    if (folder.empty() || folder.back() != '/') folder += '/';
    return folder + kWorkFileName;
}

void NextTabletPageName(InkState& ink, const InkEnv& env) { ink.nextTabletPage = NextPageName(ink, env, 2); }

void NextAirpenTabletPageName(InkState& ink, const InkEnv& env) {
    ink.nextAirpenTabletPage = NextPageName(ink, env, 3);
}

}  // namespace inkmoor::ink
