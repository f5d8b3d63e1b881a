// A page file of the fuzzer's bytes, read as the console sample reads it
// and cut into characters by Sorvan_Exe on the real data tree.
#include <Sorvan.h>

#include <cstring>
#include <memory>

#include "fuzz_entries.h"
#include "library_session.h"
#include "page_file.h"
#include "scratch.h"

namespace scrivan_fuzz {

namespace {

// Fills the text buffer before the call; a byte that differs afterwards has been written.
constexpr char kUntouched = 0x5A;

// Opens the library once and keeps it for later inputs, until another entry takes its turn.
Finding OpenSegmentation() {
    if (LibraryHolder() == Holder::Segmentation) return {};
    HandLibraryTo(Holder::Segmentation);
    // Sorvan_Exe reads the data tree and never writes it: no copy is needed.
    if (int r = Sorvan_Open(SjisBase(DataTreeFolder()).c_str()); r < 0) {
        // Gives the turn back, or the next input would take the library as open and skip the
        // opening.
        HandLibraryTo(Holder::None);
        return "no usable data tree at " + DataTreeFolder() + " (Sorvan_Open " + std::to_string(r) + ")";
    }
    RememberFreshTables();
    return {};
}

Finding CheckPageFile(const sorvansample::PageFile& page, Bytes data) {
    if (data.size() > sorvansample::kPageFileLimit)
        return page.status == sorvansample::PageFileStatus::TooLarge ? Finding() : "a page file too large was read";
    if (page.status != sorvansample::PageFileStatus::Ok) return "the page file was not read";
    // A record is 6 bytes and an incomplete one at the end is dropped: 20 bytes give 3 points.
    if (page.points.size() != data.size() / 6) return "the page file lost or gained records";
    for (size_t i = 0; i < page.points.size(); ++i) {
        std::uint8_t record[6];
        std::memcpy(record, &page.points[i], 6);
        // Compares raw bytes, so a point must lie in memory just as its record lies in the file.
        if (std::memcmp(record, data.data() + 6 * i, 6) != 0)
            return "record " + std::to_string(i) + " of the page file was read wrongly";
    }
    return {};
}

}  // namespace

Finding RunPage(Bytes data) {
    if (Finding f = OpenSegmentation(); !f.empty()) return f;
    // Has to follow the opening, since the rule groups are restored only on an open library.
    FreshCallState();

    static const std::string folder = NewScratchFolder("page");
    const std::string path = folder + "Page079999-0001.dat";
    if (!WriteFile(path, data)) return "cannot write the page file";
    const sorvansample::PageFile page = sorvansample::ReadPageFile(path);
    if (Finding f = CheckPageFile(page, data); !f.empty()) return f;

    // Exactly the promised room, on the heap, so that a write past it is caught.
    std::unique_ptr<char[]> out(new char[SORVAN_TEXT_CAPACITY]);
    std::memset(out.get(), kUntouched, SORVAN_TEXT_CAPACITY);
    // Values that no valid count can have, so that the failure branch can tell whether the call
    // wrote them.
    int charsPerLine = -77, lineCount = -77;
    const int n = static_cast<int>(page.points.size());
    const int r = Sorvan_Exe(n, page.points.empty() ? nullptr : page.points.data(), &charsPerLine, &lineCount, out.get());
    if (r >= 1) {
        // The result is the number of cells, so 20 characters by 10 lines must answer 200.
        if (charsPerLine < 1 || lineCount < 1 || static_cast<long>(charsPerLine) * lineCount != r)
            return "Sorvan_Exe answered " + std::to_string(r) + " cells for " + std::to_string(charsPerLine) + " x " +
                   std::to_string(lineCount);
        // Each cell takes two bytes and a 0 byte ends the text: 200 cells need 401. This test
        // guards the indexing below, which would otherwise leave the buffer.
        if (2L * r + 1 > SORVAN_TEXT_CAPACITY) return "Sorvan_Exe wrote more than its capacity";
        if (out[2 * r] != 0) return "the page text is not ended by a 0 byte";
        // Steps from high byte to high byte; the low bytes are not examined.
        for (int i = 0; i < 2 * r; i += 2)
            if (out[i] == 0) return "cell " + std::to_string(i / 2) + " of the page text has a 0 high byte";
        // Starts just after the ending 0, at index 401 for 200 cells.
        for (int i = 2 * r + 1; i < SORVAN_TEXT_CAPACITY; ++i)
            if (out[i] != kUntouched) return "Sorvan_Exe wrote past the end of its page text";
        return {};
    }
    // Failures are -7 to -1; 0 is not a valid answer, as a success has at least one cell.
    if (r < -7 || r == 0) return "Sorvan_Exe: unexpected result " + std::to_string(r);
    if (charsPerLine != -77 || lineCount != -77) return "a failed Sorvan_Exe wrote its counts";
    for (int i = 0; i < SORVAN_TEXT_CAPACITY; ++i)
        if (out[i] != kUntouched) return "a failed Sorvan_Exe (" + std::to_string(r) + ") wrote into its text";
    return {};
}

}  // namespace scrivan_fuzz
