// Files written by the export and save commands: written whole or not at
// all, so that a failed write leaves a file of the same name as it was; and
// what a write that succeeded has to tell the writer.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_replace.h"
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
// reason in the writer's words, the old file then keeping its bytes. The
// outcome of a write that succeeded, for ShowWriteNote.
platform::WriteOutcome WriteWholeFile(const std::string& path, std::string_view bytes);
platform::WriteOutcome WriteWholeFile(const std::string& path, const std::vector<std::uint8_t>& bytes);

// After a write to `path` that succeeded: a box with what the writer should
// know of it (the file's owner changed), when there is anything.
void ShowWriteNote(const std::string& path, const platform::WriteOutcome& outcome);

}  // namespace inkmoor::shell
