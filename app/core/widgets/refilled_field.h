#pragma once

class QLineEdit;

namespace trovel {

// A field refilled from a kept draft: the first time it takes the focus, however it comes,
// its whole text is selected, so what is typed replaces the kept text rather than adding to it
// (an obscured password cannot be read to be corrected).
void selectWholeOnFirstFocus(QLineEdit* field);

}  // namespace trovel
