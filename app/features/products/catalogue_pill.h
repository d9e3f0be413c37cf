#pragma once

#include <QColor>
#include <QFrame>
#include <QString>

class QLabel;

namespace trovel {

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
