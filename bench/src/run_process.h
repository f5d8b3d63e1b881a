// Runs a program as a fresh process and collects what it writes to its
// standard output: each measurement of a benchmark that must start cold.
#pragma once

#include <string>
#include <vector>

namespace bench {

// Runs `path` with the arguments (argv[0] included) and the environment
// (nullptr: this process's); true when it started and exited with status 0.
bool RunAndRead(const char* path, const std::vector<std::string>& argv, char* const* envp, std::string& out);

}  // namespace bench
