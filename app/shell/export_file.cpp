#include "shell/export_file.h"

#include <utility>

#include "platform/file_replace.h"

namespace inkmoor::shell {

ExportWriteError::ExportWriteError(std::string path, std::string reason)
    : platform::RuntimeError(platform::error::kPathFileAccess, "cannot write " + path + ": " + reason),
      path_(std::move(path)),
      reason_(std::move(reason)) {}

void WriteWholeFile(const std::string& path, std::string_view bytes) {
    // Never written in place: a failed write leaves the old file whole.
    const platform::WriteOutcome outcome = platform::ReplaceFile(path, bytes);
    if (!outcome) throw ExportWriteError(path, platform::WriteFailureReason(outcome));
}

void WriteWholeFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    WriteWholeFile(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

}  // namespace inkmoor::shell
