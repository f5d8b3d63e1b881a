/*
 * Finds a place for the live input and writes it there. Starting from the number in `name`, the
 * numbers are tried upwards until one is free, holds an empty file or still holds the caller's
 * last save. `name` and `last` change only after a successful write, and the next save relies on
 * them to find its own page again.
 */
#include "shell/page_save.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "ink/page_store.h"

namespace inkmoor::shell {

namespace {

constexpr std::size_t kNumberAndExtension = 8;  // "0031.dat"

// The number of a page name, 0 when the name ends otherwise.
int PageNumber(const std::string& name) {
    // The offsets below count back from the end, so short names must go first: "ink0031.dat" gives
    // 31, "31.dat" gives 0.
    if (name.size() < kNumberAndExtension || name.compare(name.size() - 4, 4, ".dat") != 0) return 0;
    int n = 0;
    for (std::size_t i = name.size() - kNumberAndExtension; i < name.size() - 4; ++i) {
        if (name[i] < '0' || name[i] > '9') return 0;
        n = 10 * n + (name[i] - '0');
    }
    return n;
}

bool EmptyFile(const std::string& native) {
    std::error_code ec;
    // Looks at the entry itself: a link to an empty file does not count as one.
    const auto st = std::filesystem::symlink_status(native, ec);
    return !ec && std::filesystem::is_regular_file(st) && std::filesystem::file_size(native, ec) == 0 && !ec;
}

}  // namespace

PageSaveResult SaveLivePage(std::string& name, const std::string& bytes, SavedPage& last) {
    const int first = PageNumber(name);
    if (first < 1) return {PageSaveStatus::NoFreeNumber, {}, {}};
    const std::string base = name.substr(0, name.size() - kNumberAndExtension);
    for (int k = first; k <= ink::kHighestPageNumber; ++k) {
        const std::string candidate = base + ink::FourDigits(k) + ".dat";
        const ink::PageSlot slot = ink::ExaminePageSlot(candidate, std::string());
        // A page altered on disk since the last save fails this test and is passed over.
        const bool ours = candidate == last.name && ink::ExaminePageSlot(candidate, last.bytes) == ink::PageSlot::Same;
        platform::WriteOutcome written;
        if (ours || (slot != ink::PageSlot::Free && EmptyFile(candidate))) {
            written = ink::ReplacePageFile(candidate, bytes);
        } else if (slot == ink::PageSlot::Free) {
            written = ink::WriteNewPageFile(candidate, bytes);
            // Taken meanwhile: on to the next number.
            if (!written && ink::ExaminePageSlot(candidate, std::string()) != ink::PageSlot::Free) continue;
        } else {
            continue;
        }
        // A write refused while its number is still free ends the search.
        if (!written) return {PageSaveStatus::WriteFailed, candidate, written};
        name = candidate;
        last = {candidate, bytes};
        return {PageSaveStatus::Saved, candidate, written};
    }
    return {PageSaveStatus::NoFreeNumber, {}, {}};
}

}  // namespace inkmoor::shell
