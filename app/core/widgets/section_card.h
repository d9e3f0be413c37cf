#pragma once

#include "core/theme/app_colors.h"
#include "core/widgets/card_frame.h"

class QHBoxLayout;
class QLabel;
class QVBoxLayout;

namespace trovel {

// A titled card of a form or detail screen: an icon badge in the accent colour, the title and
// its subtitle (left out when empty), a divider, then the card's own rows or controls.
class SectionCard : public CardFrame {
    Q_OBJECT
public:
    // icon is a Material icon name; the badge shows it in accent on a pale ground of accent.
    SectionCard(const QString& icon, const QString& title, const QString& subtitle, QWidget* parent = nullptr,
                const QColor& accent = AppColors::primary);

    QVBoxLayout* body() const { return m_body; }
    // A control at the right end of the title line, such as an edit button.
    void addTrailing(QWidget* control);
    // A row with the label at the left and the value at the right.
    void addRow(const QString& label, QWidget* value);
    // The same with a plain value text; the value label is returned.
    QLabel* addTextRow(const QString& label, const QString& value);

private:
    QHBoxLayout* m_top;
    QVBoxLayout* m_body;
};

}  // namespace trovel
