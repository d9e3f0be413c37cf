#pragma once

#include <QColor>
#include <QWidget>

namespace trovel {

// One line of text, cut with an ellipsis when it does not fit.
class ElidedLabel : public QWidget {
    Q_OBJECT
public:
    ElidedLabel(QString text, QColor color, const QFont& font, QWidget* parent = nullptr);

    const QString& text() const { return m_text; }
    // The text as painted at the current width.
    QString shownText() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_text;
    QColor m_color;
};

}  // namespace trovel
