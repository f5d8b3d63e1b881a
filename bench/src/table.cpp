/*
 * Collects rows and notes, then renders them twice: padded columns for the console and
 * pipe-separated Markdown for a report. Each row is brought to the header's length when it is
 * added, and both renderers rely on that.
 */
#include "table.h"

#include <cstdarg>
#include <cstdio>
#include <fstream>
#include <iostream>

namespace bench {

namespace {

// Display width of UTF-8 text: a character of three or more bytes (CJK)
// takes two columns.
size_t Width(const std::string& s) {
    size_t w = 0;
    for (size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        // The lead byte gives the length of the character: 0xE6 starts three bytes, which count as
        // two columns.
        const size_t n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        w += n >= 3 ? 2 : 1;
        i += n;
    }
    return w;
}

}  // namespace

Table::Table(std::string title, std::vector<std::string> header) : title_(std::move(title)), header_(std::move(header)) {}

void Table::add(std::vector<std::string> row) {
    // Short rows gain empty cells and long ones are cut, so `r[c]` below is valid for every header
    // column.
    row.resize(header_.size());
    rows_.push_back(std::move(row));
}

std::string Table::console() const {
    std::vector<size_t> widths(header_.size());
    for (size_t c = 0; c < header_.size(); ++c) {
        widths[c] = Width(header_[c]);
        for (const auto& r : rows_) widths[c] = std::max(widths[c], Width(r[c]));
    }
    std::string out = "== " + title_ + "\n";
    auto line = [&](const std::vector<std::string>& cells) {
        // `widths` is the maximum over the header and all rows, so the padding subtraction cannot
        // go below zero.
        for (size_t c = 0; c < cells.size(); ++c) {
            // The first column is text (left), the others figures (right).
            const std::string pad(widths[c] - Width(cells[c]), ' ');
            out += c == 0 ? cells[c] + pad : pad + cells[c];
            out += c + 1 < cells.size() ? "  " : "\n";
        }
    };
    line(header_);
    for (const auto& r : rows_) line(r);
    for (const auto& n : notes_) out += "  " + n + "\n";
    return out;
}

std::string Table::markdown() const {
    std::string out = "### " + title_ + "\n\n|";
    for (const auto& h : header_) out += " " + h + " |";
    out += "\n|";
    for (size_t c = 0; c < header_.size(); ++c) out += c == 0 ? "---|" : "---:|";
    out += "\n";
    for (const auto& r : rows_) {
        out += "|";
        for (const auto& cell : r) out += " " + cell + " |";
        out += "\n";
    }
    // The blank line ends the Markdown table; without it the notes would be read as further rows.
    if (!notes_.empty()) out += "\n";
    for (const auto& n : notes_) out += n + "\n";
    return out + "\n";
}

bool Table::emit(const std::string& markdownPath) const {
    std::cout << console() << std::flush;
    if (markdownPath.empty()) return true;
    // Append mode lets several tables gather in one report.
    std::ofstream md(markdownPath, std::ios::app);
    md << markdown();
    return static_cast<bool>(md);
}

std::string Format(const char* format, ...) {
    char buffer[512];
    va_list args;
    va_start(args, format);
    // The result is limited to 511 bytes plus the terminator; longer text is cut.
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    return buffer;
}

}  // namespace bench
