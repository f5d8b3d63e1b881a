// A run-time error of a window program: the program's error handler reports
// it and ends the program, or, for a few numbers, answers it otherwise.
// Numbers follow the forms runtime's numbering; the ones the programs tell
// apart are named below.
#pragma once

#include <stdexcept>
#include <string>

namespace platform {

namespace error {
constexpr int kInvalidCall = 5;        // also: a library or function that cannot be bound
constexpr int kOverflow = 6;
constexpr int kOutOfMemory = 7;
constexpr int kSubscript = 9;          // index out of range
constexpr int kDivisionByZero = 11;
constexpr int kInternal = 51;          // any failure without a number of its own
constexpr int kBadFileName = 52;
constexpr int kFileNotFound = 53;
constexpr int kDeviceIo = 57;
constexpr int kPermissionDenied = 70;
constexpr int kPathFileAccess = 75;
constexpr int kPathNotFound = 76;
constexpr int kResourceNotFound = 326;
constexpr int kInvalidPicture = 481;
}  // namespace error

class RuntimeError : public std::runtime_error {
public:
    // An error without a number of its own (error::kInternal).
    explicit RuntimeError(const std::string& what) : RuntimeError(error::kInternal, what) {}
    RuntimeError(int number, const std::string& what) : std::runtime_error(what), number_(number) {}
    int Number() const { return number_; }

private:
    int number_;
};

}  // namespace platform
