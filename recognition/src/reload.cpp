// Reloading of tables while the library is open, and the class reload that
// re-bases the library on the folder of its own file.
#include <sys/stat.h>

#include "platform/sjis.h"
#include "scrivan/file_update.h"
#include "scrivan/library.h"

namespace scrivan {

namespace {

// Loads into a local ClassData and moves it in on success, so a failed load keeps the old class
// and classTotal.
bool ReloadClassWith(ModuleState& st, int k, const std::vector<ClassCount>& counts) {
    if (k < 1 || k > kMaxClasses) return false;
    // Record k - 1 belongs to class k. A class past the end of the list gets zero counts: class 15
    // with 12 records, for example.
    const ClassCount c = static_cast<size_t>(k) <= counts.size() ? counts[static_cast<size_t>(k - 1)] : ClassCount{};
    ClassData data;
    if (LoadClassPatterns(st.basePath, k, c, data) != kLoaded) return false;
    st.tables.classes[static_cast<size_t>(k)] = std::move(data);
    st.tables.classTotal = static_cast<int>(counts.size());
    return true;
}

}  // namespace

bool ReloadClass(ModuleState& st, int k) {
    std::vector<ClassCount> counts;
    if (LoadClassCounts(st.basePath, counts) != kLoaded) return false;
    return ReloadClassWith(st, k, counts);
}

// As with the two table reloads below, the old table is replaced after a complete load and
// survives a failed one.
bool ReloadRadicals(ModuleState& st) {
    std::array<TableWords, kRadicalFiles> radicals;
    if (LoadRadicalData(st.basePath, radicals) != kLoaded) return false;
    st.tables.radicals = std::move(radicals);
    return true;
}

bool ReloadCodeTable(ModuleState& st) {
    std::vector<uint8_t> codes;
    if (LoadCodeTable(st.basePath, codes) != kLoaded) return false;
    st.tables.codeTable = std::move(codes);
    return true;
}

bool ReloadRuleGroups(ModuleState& st) {
    std::vector<int16_t> groups;
    if (LoadRuleGroupTable(st.basePath, groups) != kLoaded) return false;
    st.tables.ruleGroups = std::move(groups);
    return true;
}

// The new base path is kept even when no list is found or a reload fails; those cases still return
// SCRIVAN_OK.
int EnableEntry(ModuleState& st, std::string_view folderUtf8) {
    if (!st.open) return SCRIVAN_E_NOT_OPEN;
    if (folderUtf8.empty()) return SCRIVAN_E_NO_LIBRARY_FILE;
    auto folder = platform::Utf8ToSjis(folderUtf8);
    // The limit applies to the Shift-JIS bytes, not to the UTF-8 length passed in.
    if (!folder || folder->size() > static_cast<size_t>(kMaxBasePath)) return SCRIVAN_E_NO_LIBRARY_FILE;
    st.basePath = *folder;

    // The list can't be created without its folder. The result is ignored because the folder may
    // already exist.
    if (auto dir = NativeDataPath(st.basePath, names::HandwritingFolder())) ::mkdir(dir->c_str(), 0777);
    FileUpdate list;
    auto path = NativeDataPath(st.basePath, names::ClassReloadList());
    // A list just created is empty, too short for a count, so the call ends here.
    if (!path || !list.Open(*path, true) || list.Size() < 2) return SCRIVAN_OK;
    const std::vector<uint8_t> bytes = list.ReadAt(0, static_cast<size_t>(list.Size()));
    const int count = LoadWord(bytes.data());
    if (count <= 0) return SCRIVAN_OK;

    // Listed classes beyond the end of the file, or outside the classes that
    // can hold data, are passed over.
    std::vector<int> classes;
    // Both bytes of an entry must lie inside the file: with a count of 5 in 8 bytes, entries 1 to
    // 3 are read.
    for (int i = 1; i <= count && static_cast<size_t>(2 * i + 1) < bytes.size(); ++i) {
        const int k = LoadWord(bytes.data() + 2 * i);
        if (k >= 1 && k <= kMaxFeatureStrokes) classes.push_back(k);
    }
    std::vector<ClassCount> counts;
    // The counts are read once and shared by the listed classes.
    if (LoadClassCounts(st.basePath, counts) == kLoaded)
        for (int k : classes) ReloadClassWith(st, k, counts);
    ReloadRadicals(st);
    ReloadRuleGroups(st);
    ReloadCodeTable(st);

    const uint8_t zero[2] = {0, 0};
    // A zero count makes the next call stop before reloading. If the write or flush fails, Undo
    // restores the count and the list is processed again.
    if (!list.WriteAt(0, zero) || !list.Commit()) list.Undo();
    return SCRIVAN_OK;
}

}  // namespace scrivan
