#pragma once

class QLineEdit;

namespace trovel {

// A field refilled from a kept draft (an obscured password cannot be read to be corrected):
// the first edit replaces the kept text rather than adding to it, however the focus came to the
// field (a click, Tab, the dialog's own focus) and whatever keys moved the cursor first. Typing,
// pasting or dropping starts the field afresh; Backspace or Delete empties it.
void replaceOnFirstEdit(QLineEdit* field);

}  // namespace trovel
