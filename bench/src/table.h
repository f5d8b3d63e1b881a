// A results table, printed aligned on the console and appended as Markdown.
#pragma once

#include <string>
#include <vector>

namespace bench {

class Table {
public:
    Table(std::string title, std::vector<std::string> header);
    void add(std::vector<std::string> row);
    void note(std::string line) { notes_.push_back(std::move(line)); }
    std::string console() const;
    std::string markdown() const;
    // Prints to standard output and, with a non-empty path, appends the
    // Markdown to that file; false when the file cannot be written.
    bool emit(const std::string& markdownPath) const;

private:
    std::string title_;
    std::vector<std::string> header_;
    std::vector<std::vector<std::string>> rows_;
    std::vector<std::string> notes_;
};

// printf into a std::string.
std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace bench
