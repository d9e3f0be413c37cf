#pragma once

#include <QColor>
#include <QFrame>
#include <QString>

class QLabel;

namespace trovel {

// The light grey ground of the catalogue's neutral chips.
inline const QColor chipGrey = QColor::fromRgba(0xFFF1F5F9);
// The dark green of the good-news pills, on the theme's light green.
inline const QColor pillGreen = QColor::fromRgba(0xFF065F46);

// A small rounded chip: an optional icon and a short text in one colour on a light ground.
class CataloguePill : public QFrame {
    Q_OBJECT
public:
    // icon is a Material icon name, or empty for none.
    CataloguePill(const QString& icon, const QString& text, const QColor& foreground, const QColor& background,
                  QWidget* parent = nullptr);

    QString text() const;

private:
    QLabel* m_text;
};

}  // namespace trovel
