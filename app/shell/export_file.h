// Files written by the export commands: written whole or not at all, so
// that a failed write leaves a file of the same name as it was.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/window/runtime_error.h"

namespace inkmoor::shell {

// A file that could not be written; a run-time error of its own kind, so
// that the commands can report it and go on.
class ExportWriteError : public platform::RuntimeError {
public:
    ExportWriteError(std::string path, std::string reason);
    const std::string& Path() const { return path_; }
    const std::string& Reason() const { return reason_; }

private:
    std::string path_, reason_;
};

// Replaces the file at `path` (UTF-8, relative to the current folder or
// absolute) by `bytes`, or creates it; throws ExportWriteError with the
// reason in the writer's words, the old file then keeping its bytes.
void WriteWholeFile(const std::string& path, std::string_view bytes);
void WriteWholeFile(const std::string& path, const std::vector<std::uint8_t>& bytes);

}  // namespace inkmoor::shell
