#pragma once

#include <QColor>
#include <QString>

class QWidget;

namespace trovel {

inline const QColor staffBannerFrom = QColor::fromRgba(0xFF4F46E5);
inline const QColor staffBannerTo = QColor::fromRgba(0xFF7C3AED);

// The letter on an account's badge: the display name's first character in upper case, "?" when
// the name is empty.
QString staffInitial(const QString& displayName);

// A square badge with soft corners holding the initial; the initial is its accessible name.
QWidget* staffBadge(const QString& displayName, int size, QWidget* parent);

}  // namespace trovel
