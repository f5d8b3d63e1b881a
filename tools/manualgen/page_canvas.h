// The canvas on which the manual's pages are drawn, and the drawing steps
// the pages use. The canvas is as wide as the viewer's window picture; a
// page is its 502 x 502 square at canvas (280, 0), and every position given
// to these operations is a page position.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/window/cell_text.h"
#include "platform/window/surface.h"

namespace manualgen {

constexpr int kPageSide = 502;
constexpr int kPageLeft = 280;     // the page square on the canvas
constexpr int kCaptureLeft = 260;  // where the viewer shows its pages
constexpr int kLineUnits = 71;     // half-width cells a line may hold
constexpr platform::ColorRef kPageBackground = platform::Rgb(236, 233, 216);

class PageCanvas {
public:
    // Pictures are read from `picture_folder` (UTF-8, with or without a
    // trailing '/').
    explicit PageCanvas(std::string picture_folder);

    // Fills the whole canvas with the page background.
    void Clear();
    void SetSize(int size) { style_.size = size; }
    void SetBold(bool bold) { style_.bold = bold; }
    void SetColor(platform::ColorRef c) { style_.color = c; }
    const platform::TextStyle& Style() const { return style_; }

    // One text line, blanks included, its first cell's corner at (x, y).
    // Throws when the line would reach beyond the page.
    void Text(int x, int y, std::string_view line);
    // Breaks `text` into exactly `lines` lines that start with
    // `first_prefix` and `next_prefix` and draws them `step` pixels apart.
    // With MANUALGEN_TUNE set in the environment it prints the lines and
    // draws what there is instead of failing, as an aid to rewording.
    void Paragraph(int x, int y, int step, int lines, std::string_view first_prefix, std::string_view next_prefix,
                   std::string_view text);

    // Reads a picture file; throws RuntimeError when it is missing or is
    // not a bitmap.
    const platform::Surface& Picture(const std::string& file);
    void Put(const std::string& file, int x, int y);
    void KeyCopy(const std::string& file, int x, int y, platform::ColorRef key);
    void DiscCopy(const std::string& file, int x, int y);

    // The page square and the viewer's capture square, as pictures.
    platform::Surface Page() const { return canvas_.Copy(kPageLeft, 0, kPageSide, kPageSide); }
    platform::Surface Capture() const { return canvas_.Copy(kCaptureLeft, 0, kPageSide, kPageSide); }
    const platform::Surface& Canvas() const { return canvas_; }

    // Lines drawn since the last Clear, for checks: (x, y, text).
    struct DrawnLine {
        int x, y;
        std::string text;
        platform::TextStyle style;
    };
    const std::vector<DrawnLine>& Lines() const { return lines_; }

private:
    std::string folder_;
    platform::Surface canvas_;
    platform::TextStyle style_{16, false, platform::kBlack};
    std::map<std::string, platform::Surface> pictures_;
    std::vector<DrawnLine> lines_;
};

// Breaks text into lines of at most `units` half-width cells, the first
// starting with `first_prefix`, the others with `next_prefix`. Latin words
// stay whole, and no line starts with closing punctuation.
std::vector<std::string> WrapText(std::string_view text, std::string_view first_prefix, std::string_view next_prefix,
                                  int units);

}  // namespace manualgen
