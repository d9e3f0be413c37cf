#pragma once

#include "core/theme/app_colors.h"
#include "core/widgets/card_frame.h"

class QVBoxLayout;

namespace trovel {

// A full-width card of the analytics dashboard: its icon in the accent colour beside its bold
// title, then its content.
class InsightCard : public CardFrame {
    Q_OBJECT
public:
    // icon is a Material icon name; the title is also the card's accessible name.
    InsightCard(const QString& key, const QString& icon, const QString& title, QWidget* parent = nullptr,
                const QColor& accent = AppColors::primary);

    QVBoxLayout* body() const { return m_body; }

private:
    QVBoxLayout* m_body;
};

}  // namespace trovel
