#pragma once

#include <QColor>
#include <QWidget>

namespace trovel {

// What a list shows when it holds nothing: a large icon over a line of text, centred.
class EmptyState : public QWidget {
    Q_OBJECT
public:
    // icon is a Material icon name.
    EmptyState(const QString& icon, const QString& text, QWidget* parent = nullptr);
    EmptyState(const QString& icon, const QColor& iconColor, const QString& text, QWidget* parent = nullptr);
};

}  // namespace trovel
