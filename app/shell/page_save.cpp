#include "shell/page_save.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "ink/page_store.h"
#include "shell/errors.h"

namespace inkmoor::shell {

namespace {

constexpr std::size_t kNumberAndExtension = 8;  // "0031.dat"

// The number of a page name, 0 when the name ends otherwise.
int PageNumber(const std::string& name) {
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
    const auto st = std::filesystem::symlink_status(native, ec);
    return !ec && std::filesystem::is_regular_file(st) && std::filesystem::file_size(native, ec) == 0 && !ec;
}

void ReplacePage(const std::string& native, const std::string& bytes) {
    if (!ink::ReplacePageFile(native, bytes)) RaiseError(kErrPathAccess, "cannot replace the page " + native);
}

}  // namespace

bool SaveLivePage(std::string& name, const std::string& bytes, SavedPage& last) {
    const int first = PageNumber(name);
    if (first < 1) return false;
    const std::string base = name.substr(0, name.size() - kNumberAndExtension);
    for (int k = first; k <= ink::kHighestPageNumber; ++k) {
        const std::string candidate = base + ink::FourDigits(k) + ".dat";
        const ink::PageSlot slot = ink::ExaminePageSlot(candidate, std::string());
        const bool ours = candidate == last.name && ink::ExaminePageSlot(candidate, last.bytes) == ink::PageSlot::Same;
        if (ours || (slot != ink::PageSlot::Free && EmptyFile(candidate))) {
            ReplacePage(candidate, bytes);
        } else if (slot == ink::PageSlot::Free) {
            if (!ink::WriteNewPageFile(candidate, bytes)) {
                // Taken meanwhile: on to the next number; still free: refused.
                if (ink::ExaminePageSlot(candidate, std::string()) != ink::PageSlot::Free) continue;
                RaiseError(kErrPathAccess, "cannot write the page " + candidate);
            }
        } else {
            continue;
        }
        name = candidate;
        last = {candidate, bytes};
        return true;
    }
    return false;
}

}  // namespace inkmoor::shell
