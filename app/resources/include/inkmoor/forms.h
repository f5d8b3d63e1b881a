// The application's form descriptions and its menu resource: every form
// with its controls as the forms runtime loads them (caption, frame,
// design geometry and font, controls with kind, caption, geometry and
// visibility), and the menu "MENU" whose popup "allmenu" holds the
// commands of the handwriting window. Names are looked up without regard
// to case. Colours and the fonts set at start-up are the program's.
#pragma once

#include <string_view>
#include <vector>

#include "platform/window/forms.h"
#include "platform/window/menu.h"

namespace inkmoor {

// One form description and the index of the form in the application's
// form array (1 MAINFORM, 2 FORM2, ... 10 MES_BOX, 12 FORM12, 15 WORK).
struct FormResourceEntry {
    int index;
    platform::FormSpec spec;
};

// All form descriptions, in the order of their indices.
const std::vector<FormResourceEntry>& FormResources();
// The description of that name; throws platform::RuntimeError
// (error::kResourceNotFound) when there is none.
const platform::FormSpec& FormResource(std::string_view name);
// The description whose form has that index; throws likewise.
const platform::FormSpec& FormResourceAt(int index);

// The menu resource of that name ("MENU"); throws likewise.
const platform::MenuSpec& MenuResource(std::string_view name);

}  // namespace inkmoor
