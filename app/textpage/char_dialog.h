// The character dialog of the pattern registration: the information panel
// MES_BOX becomes a small dialog "文字の入力" that asks which character (or
// pair of characters) the framed strokes stand for.
#pragma once

#include <cstdint>
#include <string>

#include "textpage/env.h"

namespace inkmoor::textpage {

inline constexpr const char* kCharDialogTitle = "文字の入力";
inline constexpr const char* kCharDialogPrompt = "上記の文字パターンに対応する「文字」を入力して下さい。";

struct CharDialogAnswer {
    std::int16_t eventCode = 0;  // 30 OK, 31 cancel
    std::string typedText;       // Shift-JIS, full width, at most two characters
};

// Shows the dialog centred on the screen with an empty edit field that has
// the keyboard focus (text typed there, input-method text included, goes
// into the field), waits for OK or cancel while the window system is
// served (a close of the dialog by the window manager is cancel), hides the
// panel and returns the button and the field's text in full width cut to
// two characters (also after cancel). The information
// panel's first line is left holding the prompt. Without the panel's event
// word in `env` (no buttons can answer) it returns at once with cancel.
CharDialogAnswer AskPatternCharacter(TextEnv& env);

// The edit field's text (UTF-8) as the dialog hands it on: Shift-JIS, every
// character in full width (a character without a Shift-JIS code as ■), at
// most the first two characters.
std::string PatternCharacterText(const std::string& utf8);

}  // namespace inkmoor::textpage
