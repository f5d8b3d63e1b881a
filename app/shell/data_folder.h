// Where the application's files live: the data folder in the current user's
// documents folder with its four device folders, the sample pages that come
// with the program, and the lock that keeps a second running copy away
// from the work file of the first.
#pragma once

#include <array>
#include <functional>
#include <string>

#include "ink/paths.h"

namespace inkmoor::shell {

// Device folders below the data folder (UTF-8 on disk), in index order
// 0 airpen, 1 Technote, 2 Tablet, 3 airpen tablet.
using ink::kDeviceFolderNames;

struct SamplePage {
    const char* name;
    int device;  // index into kDeviceFolderNames
};
inline constexpr std::array<SamplePage, 7> kSamplePages = {{{"Page070601-0001.dat", 0},
                                                            {"Page070601-0002.dat", 0},
                                                            {"Page070531-0001.dat", 1},
                                                            {"Page070530-0001.dat", 1},
                                                            {"Page070529-0001.dat", 2},
                                                            {"Page070528-0001.dat", 2},
                                                            {"Page070527-0001.dat", 3}}};

// The folder without its trailing '/'s ("/" stays).
std::string WithoutTrailingSlash(std::string folder);

// The current user's documents folder (UTF-8, no trailing '/'): the
// variable XDG_DOCUMENTS_DIR, else its line in user-dirs.dirs of the user's
// configuration folder ($XDG_CONFIG_HOME or ~/.config), else ~/Documents.
// Only the current user's home is ever looked at. `getenv` stands for the
// environment; `home` is the user's home folder. Empty when no home is known.
std::string DocumentsFolder(const std::function<const char*(const char*)>& getenv, const std::string& home);
// The same for the running process: its environment, $HOME or the password
// entry of the current user.
std::string CurrentDocumentsFolder();

// Makes the data folder (and its parents) and the four device folders when
// they are missing; a symbolic link to a folder serves as the device folder.
// A folder that cannot be made, or a device folder name held by something
// else (a file, a link to nothing), raises a FolderError naming it.
void MakeDataFolders(const std::string& dataFolder);

// Copies each sample page present in `programFolder` into its device folder,
// replacing the copy there (a symbolic link in its place is removed, never
// followed). A sample that is absent or cannot be copied (its name held by a
// folder, a copy the file system refuses) is skipped.
void CopySamplePages(const std::string& programFolder, const std::string& dataFolder);

// Removes what saves cut short by a crash left behind, the hidden new files
// beside the files they were to replace, from the folders the program
// writes: the work folder (the program folder as delivered), the data
// folder and its four device folders.
void RemoveInterruptedSaves(const std::string& workFolder, const std::string& dataFolder);

// An advisory lock (flock) on the work file, held from start-up to the end of
// the run: a second copy of the program started on the same program folder
// finds it taken and ends without touching the file. The lock belongs to the
// file's inode, so the file is emptied in place while the program runs and
// only deleted at shutdown.
class WorkFileLock {
public:
    enum class Result { Acquired, HeldByOther };
    WorkFileLock() = default;
    ~WorkFileLock() { Release(); }
    WorkFileLock(const WorkFileLock&) = delete;
    WorkFileLock& operator=(const WorkFileLock&) = delete;

    // Opens (creating when missing, never emptying) and locks `path`. A file
    // that cannot be opened raises a FolderError naming its folder.
    Result Acquire(const std::string& path);
    bool Held() const { return fd_ >= 0; }
    void Release();

private:
    int fd_ = -1;
};

}  // namespace inkmoor::shell
