#pragma once
// The text input dialog of the touch-screen tills: a label, a one-line entry (or a big
// multi-line box), an optional choice list, a full on-screen keyboard and a number keypad.
// Texts are Windows-1252.
#include <string>

namespace vandrel::dialogs {

// Shows the dialog modally and leaves the result in `value` (cleaned of apostrophes and back
// quotes).
//   caption        the window caption
//   value          in: the entry's initial text (not shown in big-text mode); out: the result
//   maxLength      the longest text that can be typed; 0: no limit
//   choices        entries each followed by ";", offered in the drop-down list
//   keyedChoices   entries each followed by ";", each key + '\x02' + shown text; choosing one
//                  makes the result the shown text + '\x02' + its key
//   label          the text above the entry
//   clearOnCancel  cancelling empties the entry (unless it holds "KONDIMENT")
//   password       the entry shows "*" for every character
//   centre         centred on the screen (else on the host's window)
//   bigText        a multi-line box instead of the one-line entry; Enter stays in the box
//   autoCloseMs    the dialog cancels itself after this many milliseconds; 0: never
void TextInputDialog(const std::string& caption, std::string& value, int maxLength,
                     const std::string& choices, const std::string& keyedChoices,
                     const std::string& label, bool clearOnCancel, bool password, bool centre,
                     bool bigText, int autoCloseMs);

}  // namespace vandrel::dialogs
