#pragma once

#include <QColor>
#include <QLabel>
#include <QPixmap>

namespace trovel {

// A small one-line chip: plain text, optionally after an icon, on a rounded tinted ground. Its
// colours change without a style sheet, so a card reused for another record restyles it cheaply.
class ChipLabel : public QLabel {
    Q_OBJECT
public:
    ChipLabel(const QColor& background, const QColor& foreground, QWidget* parent = nullptr);
    // A chip showing text, after the Material icon of that name when one is given.
    ChipLabel(const QString& text, const QColor& background, const QColor& foreground,
              const QString& icon = QString(), QWidget* parent = nullptr);

    void setColors(const QColor& background, const QColor& foreground);
    // The icon in a colour of its own (a status dot); it follows the text's colour otherwise.
    void setIconColor(const QColor& color);
    QColor background() const { return m_background; }
    QColor foreground() const { return m_foreground; }
    QColor iconColor() const { return m_iconColor.isValid() ? m_iconColor : m_foreground; }
    const QString& icon() const { return m_icon; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void setIcon(const QString& icon);
    void drawIcon();

    QColor m_background;
    QColor m_foreground;
    QColor m_iconColor;
    QString m_icon;
    QPixmap m_iconPixmap;
};

}  // namespace trovel
