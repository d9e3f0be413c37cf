#pragma once

#include "core/widgets/card_frame.h"
#include "core/widgets/painted_text.h"

#include <optional>

namespace trovel {

class ElidedLabel;

// The growth of today's net sales: an arrow and the whole percent, white on a translucent pill.
class GrowthPill : public PaintedText {
    Q_OBJECT
public:
    explicit GrowthPill(double percent, QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};

// One key figure on its gradient: the icon with the growth pill, if any, at the right; the value
// in large bold white on one line; the title below.
class KpiCard : public CardFrame {
    Q_OBJECT
public:
    KpiCard(const QString& key, const QString& title, const QString& value, const QString& icon, const QColor& from,
            const QColor& to, std::optional<double> growth, QWidget* parent = nullptr);

    ElidedLabel* valueLabel() const { return m_value; }

private:
    ElidedLabel* m_value;
};

}  // namespace trovel
