#pragma once

#include "core/widgets/painted_text.h"

#include <QColor>
#include <QStringList>

namespace trovel {

// Text cut with an ellipsis where it does not fit: one line by default, or wrapped onto at most
// a given number of lines, the last one cut. The whole text is its tooltip, always plain text.
// It is measured with its own font whenever it is laid out or painted, so a style sheet applied
// later is taken into account.
class ElidedLabel : public PaintedText {
    Q_OBJECT
public:
    ElidedLabel(QString text, QColor color, const QFont& font, QWidget* parent = nullptr);

    void setMaximumLines(int lines);
    // A new text, painted, read out and shown whole on hover.
    void setText(const QString& text);

    // The text as painted at the current width, its lines joined by "\n".
    QString shownText() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QStringList linesAt(int width) const;

    QColor m_color;
    int m_maximumLines = 1;
};

}  // namespace trovel
