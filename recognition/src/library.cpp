// Open and close: every table is loaded under the base path into a new set
// of tables, which replaces the old one only when the whole open succeeded.
#include <cstring>
#include <memory>
#include <new>

#include "platform/local_time.h"
#include "scrivan/library.h"

namespace scrivan {

int OpenLibrary(ModuleState& st, const char* basePath) {
    if (basePath == nullptr) return kCannotOpen;
    const size_t length = std::strlen(basePath);
    // Every path is built in a 256-byte buffer: a longer base is refused.
    if (length > static_cast<size_t>(kMaxBasePath)) return kCannotOpen;
    const std::string base(basePath, length);

    const platform::LocalTime now = platform::GetLocalTime();
    std::string logPath = base + names::PatternLog(now.year, now.month, now.day);

    std::array<int16_t, kNetListSize> netList{};
    netList[0] = kNetCount;
    for (int n = 1; n <= kNetCount; ++n) netList[static_cast<size_t>(n)] = static_cast<int16_t>(n);

    std::unique_ptr<LibraryTables> tables;
    try {
        tables = std::make_unique<LibraryTables>();
    } catch (const std::bad_alloc&) {
        return kNoMemory;
    }
    if (int r = LoadTables(base, netList, *tables); r != kLoaded) return r;

    st.basePath = base;
    st.patternLogPath = std::move(logPath);
    st.netList = netList;
    st.tables = std::move(*tables);
    st.open = true;
    return SCRIVAN_OK;
}

int CloseLibrary(ModuleState& st) {
    if (!st.open) return SCRIVAN_E_NOT_OPEN;
    st.tables = LibraryTables{};
    st.netList = {};
    st.open = false;
    return SCRIVAN_OK;
}

}  // namespace scrivan
