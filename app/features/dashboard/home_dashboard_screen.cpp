#include "features/dashboard/home_dashboard_screen.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace trovel {

HomeDashboardScreen::HomeDashboardScreen(AppServices&, Action onOpenCounter, Action onOpenReports, QWidget* parent)
    : InterimScreen(QStringLiteral("Home"), parent)
{
    auto* counter = new QPushButton(QStringLiteral("New Bill / POS"), this);
    counter->setObjectName(QStringLiteral("open_counter_tile"));
    connect(counter, &QPushButton::clicked, this, [onOpenCounter] { onOpenCounter(); });
    body()->addWidget(counter, 0, Qt::AlignLeft);
    if (onOpenReports) {
        auto* reports = new QPushButton(QStringLiteral("Analytics & Reports"), this);
        reports->setObjectName(QStringLiteral("open_reports_tile"));
        connect(reports, &QPushButton::clicked, this, [onOpenReports] { onOpenReports(); });
        body()->addWidget(reports, 0, Qt::AlignLeft);
    }
}

}  // namespace trovel
