// The pattern log: labelled handwriting samples, one record per call.
#include "platform/sjis.h"
#include "scrivan/file_update.h"
#include "scrivan/library.h"

namespace scrivan {

int WritePatternLog(const ModuleState& st, const char* code) {
    if (code == nullptr || st.patternLogPath.empty()) return SCRIVAN_OK;
    const uint8_t hi = static_cast<uint8_t>(code[0]);
    const uint8_t lo = hi != 0 ? static_cast<uint8_t>(code[1]) : 0;
    // The record's count is a signed 16-bit field: a longer pattern is not logged.
    if (st.work.count() > 32767) return SCRIVAN_OK;
    auto path = platform::NativePath(st.patternLogPath);
    FileUpdate log;
    if (!path || !log.Open(*path, true)) return SCRIVAN_OK;
    if (!log.Append(EncodePatternLogRecord(static_cast<uint16_t>(hi << 8 | lo), st.work.points)) || !log.Commit())
        log.Undo();
    return SCRIVAN_OK;
}

}  // namespace scrivan
