// Lifecycle, learning, class reload and pattern log on the module state.
// The exports of ScrivanEx.h call these; tests call them directly.
#pragma once

#include <ScrivanEx.h>

#include <string>
#include <string_view>

#include "scrivan/state.h"

namespace scrivan {

// Loads every table under `basePath` (Shift-JIS). The new tables replace
// the old ones only when every loader succeeded; a failed open keeps the
// state as it was (an open library stays open on its old tables).
int OpenLibrary(ModuleState& st, const char* basePath);
int CloseLibrary(ModuleState& st);

int LearnPattern(ModuleState& st, int n, const PenPoint* points, const char* code);

// Makes `folderUtf8` (the folder of the library file) the base path and
// reloads the classes listed in its class reload list, the radical files,
// the rule groups and the codes.
int EnableEntry(ModuleState& st, std::string_view folderUtf8);

// Reloads from the files under the base path; each keeps the tables in
// memory as they were when its files cannot be read whole, so that counts
// and tables always agree. ReloadClass reloads the class counts and takes
// the counts of class k only.
bool ReloadClass(ModuleState& st, int k);
bool ReloadRadicals(ModuleState& st);
bool ReloadCodeTable(ModuleState& st);
bool ReloadRuleGroups(ModuleState& st);

// Appends `code` and the last normalised points to the pattern log.
int WritePatternLog(const ModuleState& st, const char* code);

}  // namespace scrivan
