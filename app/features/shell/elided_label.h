#pragma once

#include "core/widgets/painted_text.h"

#include <QColor>

namespace trovel {

// One line of text, cut with an ellipsis when it does not fit.
class ElidedLabel : public PaintedText {
    Q_OBJECT
public:
    ElidedLabel(QString text, QColor color, const QFont& font, QWidget* parent = nullptr);

    // The text as painted at the current width.
    QString shownText() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_color;
};

}  // namespace trovel
