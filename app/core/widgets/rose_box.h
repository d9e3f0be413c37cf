#pragma once

#include "core/widgets/card_frame.h"

class QLabel;

namespace trovel {

// An inline failure notice: the text in dark rose on a light rose box, after an optional icon.
// The text label is named "rose_box_text".
class RoseBox : public CardFrame {
    Q_OBJECT
public:
    // icon is a Material icon name, or empty for none.
    explicit RoseBox(const QString& icon, QWidget* parent = nullptr);

    void setText(const QString& text);
    QString text() const;

private:
    QLabel* m_text;
};

}  // namespace trovel
