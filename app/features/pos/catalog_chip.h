#pragma once

#include <QColor>
#include <QLabel>

namespace trovel {

// A small one-line label on a rounded tinted background. Its colours change without a style
// sheet, so a card reused for another product restyles it cheaply.
class ChipLabel : public QLabel {
    Q_OBJECT
public:
    ChipLabel(const QColor& background, const QColor& foreground, QWidget* parent = nullptr);

    void setColors(const QColor& background, const QColor& foreground);
    QColor background() const { return m_background; }
    QColor foreground() const { return m_foreground; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_background;
    QColor m_foreground;
};

}  // namespace trovel
