// Ways people write a page other than line after line from the top, each
// from a page of pagegen: its text, then a change of the page's strokes (a
// stroke moved, strokes written later, the lines in another order, the
// page slanted).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "pagegen/page_layout.h"

namespace pagegen {

enum class Way {
    Plain,
    LateDakuten,  // the dakuten of line 1's first voiced kana (else its first character's last stroke) written after the last line
    LateKuten,    // a 。 ending line 1, written after the last line
    LateRest,     // the second half of the strokes of line 1's last character written after line 2
    BottomUp,     // the lines written from the bottom up
    HeadingLast,  // line 1 written after all the others, as a heading added above
    Close,        // each line 0.8 of a character below the last
    Slant,        // the second line はい, the page slanted 3 degrees
    Droop,        // 只 貝 具 県 in every line, their last stroke drawn out down close to the next line
    Raise,        // う え 六 in every line, their first stroke raised close to the line above
    Mixed,        // a page of its own, laid out as ordinary writers lay pages out (see page_mixed.h)
};

// The way of that name (the names as sorvan-pages --layout takes them:
// plain late-dakuten late-kuten late-rest bottom-up heading-last close slant
// droop raise mixed); false for another name.
bool ParseWay(const std::string& name, Way* way);

// The text as the way writes it: the page's lines with its characters put
// in (the same for the same seed).
std::vector<std::string> WayText(std::vector<std::string> lines, Way way, std::uint64_t seed);

// The writer's options for the way (the line advance of close lines).
void WayOptions(Way way, PageOptions& options);

// The page's strokes changed as the way writes them. The characters keep
// their line and column; a character whose strokes no longer follow one
// another keeps the range of its first stroke.
void ApplyWay(Page& page, Way way, const PageOptions& options);

// The strokes of the characters for which `later` holds written after all
// the others, each group in its order.
void WrittenLast(Page& page, bool (*later)(const PlacedChar&, const void*), const void* context);

// The page turned by `degrees` (clockwise on the screen, y downwards) about
// the point (x, y).
void Turn(Page& page, double degrees, double x, double y);

}  // namespace pagegen
