// Storing the live input of the handwriting window as a page file of its
// device folder. A page on disk is never replaced, except the page that the
// last save of the same live input wrote, which a later save brings up to
// date.
#pragma once

#include <string>

#include "platform/file_replace.h"

namespace inkmoor::shell {

// What the last save wrote: the page's path on disk and its bytes.
struct SavedPage {
    std::string name;
    std::string bytes;
};

enum class PageSaveStatus { Saved, NoFreeNumber, WriteFailed };
struct PageSaveResult {
    PageSaveStatus status;
    std::string path;                // the page written, or the one that could not be
    platform::WriteOutcome written;  // why it failed, for WriteFailed; what to tell of it, for Saved
};

// Writes `bytes` as the page `name` (a page path on disk ending in a
// four-digit number and ".dat", as the page store names the next free
// page). When that name holds a page by now (a non-empty file, a folder, a
// link) the first free number above it is taken, as the page store counts;
// the page of `last` is replaced only while it still holds `last.bytes`.
// An empty file counts as free. `name` and `last` become the page written.
// Nothing is written when no number up to 9999 is free or `name` is empty;
// a write the file system refuses leaves every file on disk as it was.
PageSaveResult SaveLivePage(std::string& name, const std::string& bytes, SavedPage& last);

}  // namespace inkmoor::shell
