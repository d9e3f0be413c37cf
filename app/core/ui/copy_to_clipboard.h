#pragma once

#include <QString>

namespace trovel {

// Puts text on the clipboard as plain text and says notice in a message bar for one second.
void copyToClipboard(const QString& text, const QString& notice);

}  // namespace trovel
