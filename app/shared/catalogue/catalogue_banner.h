#pragma once

class QString;
class QWidget;

namespace trovel {

// The gradient banner under the title of a catalogue screen: an icon, a title and one line.
// icon is a Material icon name.
QWidget* catalogueBanner(const QString& icon, const QString& title, const QString& line, QWidget* parent);

}  // namespace trovel
