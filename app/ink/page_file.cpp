// Page file open and check: the page chosen in the browser is read, checked,
// repaired in memory and replayed into the page view.
#include "ink/page_file.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "ink/ink.h"
#include "ink/page_canvas.h"
#include "ink/page_list.h"
#include "ink/paths.h"
#include "platform/mapped_file.h"
#include "platform/sjis.h"

namespace inkmoor::ink {
namespace {

constexpr int kSpareWords = 10;
constexpr int kMaxStrokeSpan = 700;

const char* const kViewTitles[4] = {
    "手書き文字 airpen アップロード データ",
    "手書き文字 Technote アップロード データ",
    "手書き文字 Tablet データ",
    "手書き文字 airpen Tablet データ",
};

bool IsAirpen(int category) { return category == 1 || category == 4; }
bool IsPointCode(std::int16_t code) { return code == kPenDown || code == kPenMove || code == kPenUp; }

// Pass 1 of the airpen check: records outside the accepted range are dropped
// (a dropped PenUp hands its role to the record before it); kept records
// move to page units. False when fewer than three records would be left.
bool DropOutOfRange(int category, std::vector<std::int16_t>& w, std::int32_t& count) {
    const std::int32_t minX = category == 1 ? -4850 : 0, maxX = category == 1 ? 4850 : 9700;
    const std::int32_t changeX = category == 1 ? -4850 : 0, changeY = category == 1 ? 900 : 0;
    std::int32_t out = 0;
    for (std::int32_t in = 0; in < count; in += 3) {
        const std::int32_t x = w[in + 1], y = w[in + 2];
        if (x < minX || x > maxX || y < 0 || y > 8100) {
            if (out != 0 && w[in] == kPenUp) w[out - 3] = kPenUp;
            // The page as it would stand after this drop.
            if (out + (count - in - 3) < 9) {
                count = out + (count - in - 3);
                return false;
            }
            continue;
        }
        w[out] = w[in];
        w[out + 1] = static_cast<std::int16_t>(x - changeX);
        w[out + 2] = static_cast<std::int16_t>(y - changeY);
        out += 3;
    }
    count = out;
    return true;
}

// Pass 2: strokes wider or taller than 699 units are dropped. False when no
// record is left.
bool DropLargeStrokes(std::vector<std::int16_t>& w, std::int32_t& count) {
    std::int32_t out = 0, start = 0;
    for (std::int32_t in = 0; in < count; in += 3) {
        const std::int16_t code = w[in];
        w[out] = code;
        w[out + 1] = w[in + 1];
        w[out + 2] = w[in + 2];
        if (code == kPenDown) start = out;
        if (code != kPenUp) {
            out += 3;
            continue;
        }
        std::int32_t minX = 30000, minY = 30000, maxX = -30000, maxY = -30000;
        for (std::int32_t j = start; j < out; j += 3) {
            minX = std::min<std::int32_t>(minX, w[j + 1]);
            maxX = std::max<std::int32_t>(maxX, w[j + 1]);
            minY = std::min<std::int32_t>(minY, w[j + 2]);
            maxY = std::max<std::int32_t>(maxY, w[j + 2]);
        }
        if (maxX - minX + 1 > kMaxStrokeSpan || maxY - minY + 1 > kMaxStrokeSpan) {
            out = start;  // the stroke through its PenUp is dropped
            if (out + (count - in - 3) < 1) {
                count = 0;
                return false;
            }
        } else {
            out += 3;
        }
    }
    count = out;
    return true;
}

}  // namespace

PageCheck ReadPageFile(const std::string& nativePath, std::vector<std::int16_t>& words, std::int32_t& wordCount) {
    std::error_code ec;
    const auto st = std::filesystem::symlink_status(nativePath, ec);
    if (ec || !std::filesystem::is_regular_file(st)) return PageCheck::NoData;
    // Measured before it is read: a page longer than the stroke buffer is
    // refused unread, however large the file.
    std::vector<std::uint8_t> bytes;
    const platform::WholeFile read = platform::ReadRegularFile(nativePath, kPageFileLimit, bytes);
    switch (read.status) {
        case platform::WholeFileStatus::Ok: break;
        case platform::WholeFileStatus::TooLarge: return PageCheck::TooLong;
        default: return PageCheck::NoData;
    }
    if (bytes.size() % 6 != 0) return PageCheck::NotAPage;
    wordCount = static_cast<std::int32_t>(bytes.size() / 2);
    words.assign(static_cast<std::size_t>(wordCount) + kSpareWords, 0);
    for (std::int32_t i = 0; i < wordCount; ++i)
        words[i] = static_cast<std::int16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
    return PageCheck::Ok;
}

PageCheck CheckPageWords(const InkState& ink, int category, std::vector<std::int16_t>& w, std::int32_t& count) {
    if (count < 3 || count % 3 != 0 || static_cast<std::size_t>(count) + 3 > w.size()) return PageCheck::Invalid;
    // End repair: a page ends with a PenUp.
    if (w[count - 3] != kPenUp) {
        w[count] = kPenUp;
        w[count + 1] = 0;
        w[count + 2] = 0;
        count += 3;
    }
    if (!IsAirpen(category)) {
        // A file in which the pen never goes down holds no stroke: another
        // kind of file under a page's name. (The airpen pages' code check
        // below says more.)
        bool penDown = false;
        for (std::int32_t i = 0; i < count && !penDown; i += 3) penDown = w[i] == kPenDown;
        if (!penDown) return PageCheck::NotAPage;
    }
    if (IsAirpen(category)) {
        // Technote and Tablet pages are taken with whatever codes they hold
        // (the replay passes over a record of an unknown code); an airpen
        // page's checks need every record to start, continue or end a stroke.
        for (std::int32_t i = 0; i < count; i += 3)
            if (!IsPointCode(w[i])) return PageCheck::Invalid;
        if (!DropOutOfRange(category, w, count)) return PageCheck::Invalid;
        if (w[0] != kPenDown || w[3] != kPenMove || w[count - 3] != kPenUp) return PageCheck::Invalid;
        if (!DropLargeStrokes(w, count)) return PageCheck::Invalid;
    }
    // Every point the replay stores must turn and scale within int16.
    for (std::int32_t i = 0; i < count; i += 3)
        if (IsPointCode(w[i]) && !FitsEveryRotation(ink, static_cast<std::int16_t>(category), w[i + 1], w[i + 2]))
            return PageCheck::Invalid;
    return PageCheck::Ok;
}

void OpenPageFile(InkState& ink, InkEnv& env) {
    const int category = ink.browserCategory;
    if (category < 1 || category > kCategoryCount) return;
    if (ink.listSelection < 0 || ink.listSelection >= static_cast<std::int32_t>(ink.browserRows.size())) return;
    const std::string folder = CategoryFolder(ink, category - 1);
    const std::string name = SjisMid(ink.browserRows[ink.listSelection], 1, 19);
    const auto nativePath = NameInFolder(folder, name);

    // The page is read and checked on the side: a refused page changes
    // nothing of the page shown, and its row does not stay marked in the
    // browser as if it were open.
    std::vector<std::int16_t> words;
    std::int32_t count = 0;
    PageCheck check = nativePath ? ReadPageFile(*nativePath, words, count) : PageCheck::NoData;
    if (check == PageCheck::Ok) check = CheckPageWords(ink, category, words, count);
    if (check != PageCheck::Ok) DropRefusedSelection(ink, env);
    switch (check) {
        case PageCheck::Ok: break;
        case PageCheck::NoData: StopBox(env, "データ無し", "データが在りません。"); return;
        case PageCheck::Invalid:
        case PageCheck::TooLong: StopBox(env, "無効データ", "データが無効です。　"); return;
        case PageCheck::NotAPage: StopBox(env, "無効データ", "データが無効です。　\n手書きのページのファイルではありません。"); return;
    }
    ink.pageWords = std::move(words);
    ink.pageWordCount = count;
    ink.dataKind = static_cast<std::int16_t>(category);
    env.form2.Cls();
    ink.viewCaption = std::string(kViewTitles[category - 1]) + " - " + *nativePath;
    env.form2.SetCaption(ink.viewCaption);
    OfferPageCommands(ink, env, false);
    RedrawPage(ink, env);
}

}  // namespace inkmoor::ink
