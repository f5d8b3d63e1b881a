// Writing new page files into a device folder (internal to the ink room):
// the page names of the day, the free-number search, the exclusive create
// that never replaces or follows anything, and the refresh of the page
// browser after a category gained or lost pages.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "ink/env.h"
#include "platform/file_replace.h"
#include "ink/state.h"

namespace inkmoor::ink {

inline constexpr int kHighestPageNumber = 9999;

// n as four digits ("0001").
std::string FourDigits(int n);

// The device folder of category n on disk, made when missing (a symbolic
// link to a folder is used as the folder); sets ink.deviceFolder and
// ink.pageNameBase. Empty, or why the folder cannot be made (for a box).
std::string PrepareDeviceFolder(InkState& ink, const InkEnv& env, int n);

// The start of today's page names in a folder on disk: the folder, "/Page",
// YYMMDD of the start-up date and "-".
std::string PageNameBase(const InkState& ink, const std::string& folder);

// The end record (3, 0, 0) that the last page of an upload gets when it
// ends inside a stroke.
inline constexpr std::string_view kEndRecord{"\x03\0\0\0\0\0", 6};

// What a page number's name holds in a device folder, for a page of the
// given bytes: nothing (Free), the same page (Same: a regular file of
// exactly these bytes; SameWithEndRecord: these bytes followed by
// kEndRecord), or anything else (Taken: another page, a folder, a symbolic
// link, or a name that has no spelling on disk).
enum class PageSlot { Free, Same, SameWithEndRecord, Taken };
PageSlot ExaminePageSlot(const std::string& nativePath, std::string_view bytes);

// The path on disk of page `number` of the start-up date in the folder of
// the last PrepareDeviceFolder.
std::string PagePathOnDisk(const InkState& ink, int number);

// Creates the page file (never over an existing name, never through a
// symbolic link) with the bytes; a file not written whole is removed again.
platform::WriteOutcome WriteNewPageFile(const std::string& nativePath, std::string_view bytes);

// Puts the bytes in place of the page file at `nativePath` in one step:
// written beside it first, so that a failed write leaves the old file whole.
platform::WriteOutcome ReplacePageFile(const std::string& nativePath, std::string_view bytes);

// After category n gained or lost pages: re-index n, show the page browser
// on that category (its list redrawn from the top).
void RefreshCategory(InkState& ink, InkEnv& env, int n);

}  // namespace inkmoor::ink
