/*
 * Both overloads end in the one replace call and turn a failed outcome into an ExportWriteError,
 * so an outcome that is returned means success and can go on to ShowWriteNote.
 */
#include "shell/export_file.h"

#include <utility>

#include "platform/window/message_box.h"

namespace inkmoor::shell {

namespace {

constexpr const char* kWriteNoteTitle = "保存";

}  // namespace

// The base class is initialised first, so the message is built from path and reason before the
// members move them away.
ExportWriteError::ExportWriteError(std::string path, std::string reason)
    : platform::RuntimeError(platform::error::kPathFileAccess, "cannot write " + path + ": " + reason),
      path_(std::move(path)),
      reason_(std::move(reason)) {}

platform::WriteOutcome WriteWholeFile(const std::string& path, std::string_view bytes) {
    // Never written in place: a failed write leaves the old file whole.
    const platform::WriteOutcome outcome = platform::ReplaceFile(path, bytes);
    if (!outcome) throw ExportWriteError(path, platform::WriteFailureReason(outcome));
    return outcome;
}

platform::WriteOutcome WriteWholeFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    // The view only borrows the vector's memory, for the length of the call.
    return WriteWholeFile(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

void ShowWriteNote(const std::string& path, const platform::WriteOutcome& outcome) {
    const std::string note = platform::WriteNote(outcome);
    if (note.empty()) return;
    platform::ShowMessageBox(
        {"保存しました。\n" + path + "\n" + note, kWriteNoteTitle, platform::MsgButtons::Ok, platform::MsgIcon::Information});
}

}  // namespace inkmoor::shell
