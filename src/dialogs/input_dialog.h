#pragma once
// The input dialog of the touch-screen tills: entry fields built from a field specification,
// a number keypad, shortcut buttons for common periods and a pop-up touch keyboard. The
// exports ask for their dates with it. Texts are Windows-1252.
#include <string>

#include "ui/ui.h"

class QWidget;

namespace vandrel::dialogs {

// A field specification: fields separated by kFieldSeparator, the attributes of a field by
// kAttributeSeparator: label, type letter, size in characters, initial value. Types: "C"
// check box ("J" ticks it), "A" letters, "N" digits, "L" hidden text, "D" masked date, "Q"
// date when filled, "R" date always, "T" time, "H" time as hh:mm, any other plain text.
// Two "R" fields (a period) bring the period buttons.
using ui::kAttributeSeparator;
using ui::kFieldSeparator;

// Shows the dialog modally with the caption. After OK: every field's value followed by
// kFieldSeparator, in the field specification's order (check boxes "J" or "N"), cleaned of
// apostrophes and back quotes. After cancel: the empty text. Needs the application's windows.
// The dialog opens over `owner`, or without one over the window in front.
std::string InputDialog(const std::string& caption, const std::string& fieldSpecification, QWidget* owner = nullptr);

}  // namespace vandrel::dialogs
