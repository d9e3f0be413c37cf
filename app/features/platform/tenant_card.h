#pragma once

#include "core/widgets/tappable_card.h"
#include "features/platform/platform_tenant_records.h"

class QLabel;

namespace trovel {

// One tenant of the console's list: its initial on a teal-to-green badge, the legal name, the
// city, plan and user count, the status pill and a chevron. The whole card opens the tenant.
class TenantCard : public TappableCard {
    Q_OBJECT
public:
    explicit TenantCard(const TenantSummary& tenant, QWidget* parent = nullptr);
};

// A headline figure: an icon badge in its colour, the value in large bold type, the label under it.
class TenantFigureCard : public CardFrame {
    Q_OBJECT
public:
    TenantFigureCard(const QString& label, const QString& icon, const QColor& color, const QString& key,
                     QWidget* parent = nullptr);

    void setValue(const QString& value);
    QString value() const;

private:
    QLabel* m_value;
};

}  // namespace trovel
