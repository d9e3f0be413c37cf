#pragma once

class QColor;
class QString;
class QWidget;

namespace trovel {

// The banner under a screen's title: an icon, a title and one line in white on a diagonal
// gradient from `from` to `to`. icon is a Material icon name.
QWidget* gradientBanner(const QString& icon, const QString& title, const QString& line, const QColor& from,
                        const QColor& to, QWidget* parent);

}  // namespace trovel
