#pragma once

#include <QChar>
#include <QString>

namespace trovel {

// The letters on a name's avatar: the first characters of the first two words of the trimmed
// name, or the first two characters of a single word (its only one when it has one),
// upper-cased; `fallback` for a blank name.
QString nameInitials(const QString& name, QChar fallback);

// The sum of the text's UTF-16 code units: picks an avatar's colours, so one name always gets
// the same ones.
int utf16Sum(const QString& text);

}  // namespace trovel
