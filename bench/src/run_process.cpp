/*
 * Spawns a child with its standard output on a pipe, reads until end of file, then collects the
 * exit status; reading first keeps a child with much output from blocking on a full pipe.
 */
#include "run_process.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace bench {

bool RunAndRead(const char* path, const std::vector<std::string>& argv, char* const* envp, std::string& out) {
    int fds[2];
    if (pipe(fds) != 0) return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, path, &actions, nullptr, args.data(), envp ? envp : environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent's write end must be closed before reading, or end of file would never arrive.
    close(fds[1]);
    out.clear();
    char buf[256];
    for (ssize_t got; (got = read(fds[0], buf, sizeof buf)) > 0;) out.append(buf, static_cast<size_t>(got));
    close(fds[0]);
    int status = 1;
    return spawned == 0 && waitpid(pid, &status, 0) >= 0 && status == 0;
}

}  // namespace bench
