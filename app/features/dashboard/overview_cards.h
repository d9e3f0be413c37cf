#pragma once

#include "features/dashboard/dashboard_overview.h"
#include "features/dashboard/ratio_grid.h"

#include <QWidget>

class QBoxLayout;

namespace trovel {

class InsightCard;

// The five key figures: 3 columns twice as wide as high above 700 pixels, else 2 at 1.5.
class KpiGrid : public RatioGrid {
    Q_OBJECT
public:
    explicit KpiGrid(const DashboardOverview& overview, QWidget* parent = nullptr);
    Shape shapeFor(int width) const override;
};

// The top debtors and creditors: side by side above 700 pixels, else one above the other.
class BalanceCards : public QWidget {
    Q_OBJECT
public:
    explicit BalanceCards(const DashboardOverview& overview, QWidget* parent = nullptr);
    bool sideBySide() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QBoxLayout* m_layout;
};

inline constexpr int wideFrom = 701;

InsightCard* salesTrendCard(const DashboardOverview& overview, QWidget* parent);
InsightCard* paymentMixCard(const DashboardOverview& overview, QWidget* parent);
InsightCard* stockHealthCard(const DashboardOverview& overview, QWidget* parent);
InsightCard* bestSellersCard(const DashboardOverview& overview, QWidget* parent);
InsightCard* recentActivityCard(const DashboardOverview& overview, QWidget* parent);

}  // namespace trovel
