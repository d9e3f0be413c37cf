#pragma once

#include <QString>

class QToolButton;
class QWidget;

namespace trovel {

// A flat tool button showing a Material icon at 22 px in the main text colour, named key; its
// label is the tooltip and the accessible name.
QToolButton* iconToolButton(const QString& icon, const QString& label, const QString& key, QWidget* parent = nullptr);

}  // namespace trovel
