// The page index: for each device folder the valid page file names, newest
// first, as rows (a date row ahead of each day's pages) and as a ready-drawn
// index bitmap that the page browser shows.
#include <algorithm>
#include <filesystem>
#include <system_error>

#include "ink/ink.h"
#include "ink/paths.h"
#include "platform/sjis.h"

namespace inkmoor::ink {
namespace {

constexpr int kSpareRows = 151;
constexpr int kRowHeight = 20;
constexpr int kIndexWidth = 160;

bool IsValidPageName(std::string_view sjis) {
    const auto c = SjisChars(sjis);
    if (c.size() != 19) return false;
    return std::string(c[0]) + std::string(c[1]) + std::string(c[2]) + std::string(c[3]) == "Page" && c[10] == "-" &&
           std::string(c[15]) + std::string(c[16]) + std::string(c[17]) + std::string(c[18]) == ".dat";
}

// The valid page names of a folder on disk, as the program spells them
// (Shift-JIS), in listing order. A folder reached through a symbolic link is
// listed like any other. Names that could not be used are passed over:
// symbolic links, names that would not stay one path component, and names
// without a Shift-JIS spelling that leads back to them.
std::vector<std::string> ValidPageNames(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    if (!std::filesystem::is_directory(std::filesystem::status(folder, ec))) return names;
    std::filesystem::directory_iterator it(folder, ec);
    if (ec) FileError(folder + ": cannot search the folder");
    for (const auto& entry : it) {
        // Links and anything but a plain file (a folder named like a page)
        // cannot be opened or deleted as pages: they are not listed.
        std::error_code kindError;
        if (entry.is_symlink(kindError) || kindError || !entry.is_regular_file(kindError) || kindError) continue;
        const std::string utf8 = entry.path().filename().string();
        if (utf8.size() < 4 || utf8.compare(utf8.size() - 4, 4, ".dat") != 0) continue;
        auto sjis = platform::SjisNameOf(utf8);
        if (!sjis || !NameInFolder(folder, *sjis) || !IsValidPageName(*sjis)) continue;
        names.push_back(std::move(*sjis));
    }
    return names;
}

// Leading decimal digits of a pair of characters, 0 without one.
int LeadingNumber(std::string_view pair) {
    int v = 0;
    for (char ch : pair) {
        if (ch < '0' || ch > '9') break;
        v = v * 10 + (ch - '0');
    }
    return v;
}

// Month or day of a date row: below 10 only its second character.
std::string DatePart(const std::string& row, std::size_t first) {
    const std::string pair = SjisMid(row, first, first + 1);
    return LeadingNumber(pair) < 10 ? SjisMid(row, first + 1, first + 1) : pair;
}

std::string Utf8(const std::string& sjis) { return platform::SjisToUtf8(sjis).value_or(std::string()); }

void DrawRow(InkEnv& env, platform::Surface& index, const std::string& row, int k) {
    platform::Form& scratch = env.form7;
    // Only the row's 160 x 20 pixels of the scratch surface are used.
    scratch.SetBackColor(platform::kWhite);
    scratch.Canvas().FillRect(QRect(0, 0, kIndexWidth, kRowHeight), platform::kWhite);
    scratch.Font().color = platform::kBlack;
    if (SjisChars(row).size() == 6) {
        const platform::Surface& clock = env.bitmaps[kBitmapHizuke];
        if (!clock.Empty()) scratch.Canvas().Blit(clock, 0, 0, 22, 20, 8, 0);
        const std::string text = "20" + SjisMid(row, 1, 2) + "\x81\x5E" + DatePart(row, 3) + "\x81\x5E" + DatePart(row, 5);
        scratch.Print(40, 2, Utf8(text));
    } else {
        scratch.Print(56, 0, Utf8("Page" + SjisMid(row, 12, 15)));
        const platform::Surface& bullet = env.bitmaps[kBitmapDanraku];
        if (!bullet.Empty()) scratch.Canvas().Blit(bullet, 0, 0, 10, 10, 40, 4);
    }
    index.Blit(scratch.Canvas(), 0, 0, kIndexWidth, kRowHeight, 0, 8 + kRowHeight * k);
}

}  // namespace

std::string CategoryFolder(const InkState& ink, int n) {
    switch (n) {
        case 0: return ink.airpenFolder;
        case 1: return ink.technoteFolder;
        case 2: return ink.tabletFolder;
        case 3: return ink.airpenTabletFolder;
        default: return {};
    }
}

void BuildPageIndex(InkState& ink, InkEnv& env) {
    ink.airpenFolder = DeviceFolderPath(env.dataFolder, 0);
    ink.technoteFolder = DeviceFolderPath(env.dataFolder, 1);
    ink.tabletFolder = DeviceFolderPath(env.dataFolder, 2);
    ink.airpenTabletFolder = DeviceFolderPath(env.dataFolder, 3);
    ink.browserCategory = 0;
    for (int n = 0; n < kCategoryCount; ++n) IndexDeviceFolder(ink, env, n);
    SizePageIndex(ink);
}

void IndexDeviceFolder(InkState& ink, InkEnv& env, int n) {
    if (n < 0 || n >= kCategoryCount) return;
    ink.categoryFileCount[n] = 0;
    ink.deviceFolder = CategoryFolder(ink, n);
    std::vector<std::string> names = ValidPageNames(ink.deviceFolder);
    if (names.empty()) {
        ink.categoryRows[n].clear();
        return;
    }
    // Newest date first, highest page first (unsigned byte order).
    std::sort(names.begin(), names.end(), std::greater<>());
    // Every page is listed: the rows and the index bitmap grow with the
    // folder (a folder holds at most 9999 pages a day).
    std::vector<std::string> rows;
    std::string lastDate;
    for (const std::string& name : names) {
        const std::string date = SjisMid(name, 5, 10);
        if (date != lastDate) {
            rows.push_back(date);
            lastDate = date;
        }
        rows.push_back(name);
    }
    const std::size_t kept = names.size();
    ink.categoryFileCount[n] = static_cast<std::int32_t>(kept);
    ink.categoryRowCount[n] = static_cast<std::int32_t>(rows.size());
    const int height = (std::max<int>(ink.categoryRowCount[n], 22) + 2) * kRowHeight + 40;
    ink.indexBitmapHeight[n] = height;
    platform::Surface& index = env.bitmaps[kBitmapIndex0 + n];
    index = platform::Surface(kIndexWidth, height, platform::kWhite);
    for (std::size_t k = 0; k < rows.size(); ++k) DrawRow(env, index, rows[k], static_cast<int>(k));
    rows.resize(std::max(rows.size(), kept + kSpareRows));
    ink.categoryRows[n] = std::move(rows);
}

void SizePageIndex(InkState& ink) {
    int largest = 0;
    for (int n = 0; n < kCategoryCount; ++n) largest = std::max<int>(largest, ink.categoryFileCount[n]);
    ink.browserRows.assign(static_cast<std::size_t>(largest) + kSpareRows, std::string());
}

}  // namespace inkmoor::ink
