#pragma once

#include <QString>

namespace trovel {

// The text for a button, tile or tab that shows it as written. Qt reads a lone "&" there as the
// mark of a shortcut key and hides it; the program's texts (and the server's names) mean the
// "&" itself.
QString literalButtonText(const QString& text);

}  // namespace trovel
