#pragma once

#include <QString>
#include <QWidget>

namespace trovel {

// A widget that paints its own text instead of handing it to a label. The text it paints is
// also its accessible name, so screen readers and UI automation read what the user sees.
class PaintedText : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;

    const QString& text() const { return m_text; }

protected:
    void setText(const QString& text);

private:
    QString m_text;
};

}  // namespace trovel
