/*
 * Lays out and draws the text and pictures of a manual page on one wide canvas. Callers give page
 * positions, and each drawing call adds kPageLeft to x. Paragraph() breaks its text with
 * WrapText() and hands each line to Text(), which checks that it fits, draws it and records it in
 * lines_ until the next Clear(). Loaded pictures are kept in pictures_ and shared by the copying
 * calls.
 */
#include "page_canvas.h"

#include <QString>
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "platform/window/bmp_file.h"
#include "platform/window/runtime_error.h"

namespace manualgen {

using platform::CellFont;
using platform::RuntimeError;
using platform::Surface;

namespace {

constexpr int kCanvasWidth = 782;

bool Closing(char32_t c) {
    return QString::fromUtf8("、。，．）」』】〕ー・：；！？ぁぃぅぇぉっゃゅょァィゥェォッャュョ").toUcs4().contains(c) ||
           c == U')' || c == U',' || c == U'.' || c == U':';
}

bool Opening(char32_t c) { return QString::fromUtf8("「（『【〔").toUcs4().contains(c) || c == U'('; }

// ASCII punctuation counts as part of a word, so "libSorvan.so" is one token and is never split.
bool WordChar(char32_t c) { return c < 0x80 && c != U' '; }

std::string ToUtf8(const std::u32string& s) {
    return QString::fromUcs4(s.data(), static_cast<qsizetype>(s.size())).toStdString();
}

}  // namespace

std::vector<std::string> WrapText(std::string_view text, std::string_view first_prefix, std::string_view next_prefix,
                                  int units) {
    const QList<uint> ucs = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())).toUcs4();
    // Tokens: a Latin word with the blanks after it, or one other character.
    std::vector<std::u32string> tokens;
    for (qsizetype i = 0; i < ucs.size();) {
        std::u32string t;
        if (WordChar(ucs[i])) {
            while (i < ucs.size() && WordChar(ucs[i])) t += static_cast<char32_t>(ucs[i++]);
        } else {
            t += static_cast<char32_t>(ucs[i++]);
        }
        while (i < ucs.size() && ucs[i] == U' ') t += static_cast<char32_t>(ucs[i++]);
        tokens.push_back(t);
    }
    auto width = [](const std::u32string& s) {
        int w = 0;
        for (char32_t c : s) w += CellFont::IsHalfWidth(c) ? 1 : 2;
        return w;
    };
    auto trimmed = [](std::u32string s) {
        while (!s.empty() && s.back() == U' ') s.pop_back();
        return s;
    };
    std::vector<std::string> lines;
    std::vector<std::u32string> line;
    // The prefix takes up cells too. With 71 units and 8 blanks, 31 full-width characters fit (8 +
    // 62 = 70); one more would need 72.
    int used = CellFont::HalfWidthUnits(first_prefix);
    auto flush = [&] {
        std::u32string s;
        for (const auto& t : line) s += t;
        lines.push_back(std::string(lines.empty() ? first_prefix : next_prefix) + ToUtf8(trimmed(s)));
        line.clear();
        used = CellFont::HalfWidthUnits(next_prefix);
    };
    for (const auto& t : tokens) {
        // Trailing blanks are left out of the test, because flush() drops them at a line's end. A
        // token wider than the line is still placed on an empty one instead of looping for room.
        if (used + width(trimmed(t)) > units && !line.empty()) {
            // Closing punctuation never starts a line, nor does an opening
            // bracket end one: take tokens along to the next line.
            std::vector<std::u32string> carry;
            char32_t next = t.front();
            // If 。 would start the next line, the character before it moves down too, and the test
            // repeats with that character as the new start. At least one token stays behind, so
            // the flushed line has text.
            while (line.size() > 1 && (Closing(next) || Opening(line.back().front()))) {
                carry.insert(carry.begin(), line.back());
                line.pop_back();
                next = carry.front().front();
            }
            flush();
            for (const auto& c : carry) {
                // Goes after flush(), which empties the line and resets used to the prefix's
                // width.
                line.push_back(c);
                used += width(c);
            }
        }
        line.push_back(t);
        used += width(t);
    }
    if (!line.empty()) flush();
    return lines;
}

// An empty folder stays empty, so file names then stay relative to the working directory instead
// of the root.
PageCanvas::PageCanvas(std::string picture_folder)
    : folder_(std::move(picture_folder)), canvas_(kCanvasWidth, kPageSide, kPageBackground) {
    if (!folder_.empty() && folder_.back() != '/') folder_ += '/';
}

void PageCanvas::Clear() {
    canvas_.SetBackColor(kPageBackground);
    canvas_.Clear();
    lines_.clear();
}

void PageCanvas::Text(int x, int y, std::string_view line) {
    // Checked before drawing, so a refused line leaves neither pixels nor a record. At size 14 the
    // last allowed y is 489, as 490 + 14 - 2 reaches 502.
    if (x < 0 || y < 0 || x + CellFont::TextWidth(line, style_) > kPageSide || y + style_.size - 2 >= kPageSide)
        throw RuntimeError("a line reaches beyond the page: " + std::string(line));
    CellFont::Shared().Draw(canvas_, kPageLeft + x, y, line, style_);
    lines_.push_back({x, y, std::string(line), style_});
}

void PageCanvas::Paragraph(int x, int y, int step, int lines, std::string_view first_prefix,
                           std::string_view next_prefix, std::string_view text) {
    // Seven pixels is a half-width cell at size 14, so set that size first. Both x 0 and x 5 give
    // 71 units.
    const std::vector<std::string> wrapped = WrapText(text, first_prefix, next_prefix, (kPageSide - x) / 7);
    if (std::getenv("MANUALGEN_TUNE")) {
        std::fprintf(stderr, "-- %d of %d lines\n", static_cast<int>(wrapped.size()), lines);
        for (const auto& l : wrapped) std::fprintf(stderr, "%2d|%s\n", CellFont::HalfWidthUnits(l), l.c_str());
        lines = std::min(lines, static_cast<int>(wrapped.size()));
    } else if (static_cast<int>(wrapped.size()) != lines)
        throw RuntimeError("a paragraph takes " + std::to_string(wrapped.size()) + " lines instead of " +
                           std::to_string(lines) + ": " + std::string(text));
    for (int i = 0; i < lines; ++i) Text(x, y + i * step, wrapped[static_cast<std::size_t>(i)]);
}

const Surface& PageCanvas::Picture(const std::string& file) {
    auto it = pictures_.find(file);
    // Each file is loaded once. References into a std::map survive later insertions, so a returned
    // picture stays valid while others load.
    if (it == pictures_.end()) it = pictures_.emplace(file, platform::LoadBmpFile(folder_ + file)).first;
    return it->second;
}

void PageCanvas::Put(const std::string& file, int x, int y) { canvas_.Blit(Picture(file), kPageLeft + x, y); }

void PageCanvas::KeyCopy(const std::string& file, int x, int y, platform::ColorRef key) {
    const Surface& pic = Picture(file);
    canvas_.KeyBlit(pic, 0, 0, pic.Width(), pic.Height(), kPageLeft + x, y, key);
}

void PageCanvas::DiscCopy(const std::string& file, int x, int y) {
    const Surface& pic = Picture(file);
    // DiscBlit is passed no size, so the picture's is checked here.
    if (pic.Width() != 20 || pic.Height() != 20) throw RuntimeError(file + " is not a 20 x 20 picture");
    canvas_.DiscBlit(pic, kPageLeft + x, y);
}

}  // namespace manualgen
