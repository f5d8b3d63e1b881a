// Pattern registration of the selected strokes: a preview of them in FORM3,
// then, with the entry tool, the character they stand for is asked for,
// confirmed and learned by the recognition library; with the Debug tool the
// built-in engine segments them with its trace in the window WORK instead.
#pragma once

#include <cstdint>
#include <string>

#include "ink/state.h"
#include "textpage/env.h"
#include "textpage/state.h"

namespace inkmoor::textpage {

inline constexpr const char* kRegistrationTitle = "文字パターンの登録";

// Runs on the selection text.selFirst .. selEnd - 1 (whole strokes). The
// preview is hidden again on every way out, and the Debug tool's trace flag
// is back at 0; the page's points and counts are left as they were. A
// registration the library refuses is reported in a box under
// kRegistrationTitle; a successful one shows nothing.
void RegisterSelectedPattern(TextPageState& text, TextEnv& env, ink::InkState& ink);

// The preview: FORM3's client area sized to the records' box plus 12 pixels
// on every side, black, the strokes drawn in yellow at one canvas pixel to
// one pixel, the window centred across the screen with its lower edge 50
// pixels above the character dialog. Not shown yet.
void DrawSelectionPreview(platform::Form& form3, QSize screen, const PenPoint* screenPoints, std::int32_t first,
                          std::int32_t end);

// The confirmation's text for the typed characters (Shift-JIS).
std::string RegistrationQuestion(const std::string& typedSjis);
// What the failure box says for a result below 1 of the learning call.
std::string RegistrationFailureText(int result);

}  // namespace inkmoor::textpage
