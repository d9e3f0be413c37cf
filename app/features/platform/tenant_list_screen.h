#pragma once

#include "core/ui/load_view.h"
#include "features/platform/platform_tenant_records.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QString>
#include <QWidget>

#include <vector>

class QHBoxLayout;
class QLineEdit;
class QScrollArea;
class QStackedWidget;

namespace trovel {

class AppServices;
class EmptyState;
class TenantCard;
class TenantCardGrid;
class TenantFigureCard;

// The console's Tenants section: every tenant in one request, four figures over all of them, a
// filter on the client by name or city, "New Tenant" and a card per tenant opening its detail.
// Only the latest load is shown; a load that fails, a reply that cannot be read included, shows
// its error with "Retry". F5 loads again.
class TenantListScreen : public QWidget {
    Q_OBJECT
public:
    explicit TenantListScreen(AppServices& services, QWidget* parent = nullptr);

    bool isLoading() const { return m_view->isLoading(); }
    const std::vector<TenantSummary>& tenants() const { return m_tenants; }
    // The tenants that pass the filter, in the server's order.
    std::vector<const TenantSummary*> filtered() const;
    int gridColumns() const;

    QCoro::Task<> load();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QCoro::Task<> openCreate();
    QCoro::Task<> openDetail(QString id);
    void showTenants();
    void showFiltered();
    void applyWidth();
    QWidget* makeCard(const QString& id, QWidget* parent);

    AppServices& m_services;
    std::vector<TenantSummary> m_tenants;
    std::vector<QString> m_haystacks;  // each tenant's filter texts, made once a load
    QString m_query;
    // Each loaded tenant by id; a card is kept while its record is unchanged, so a reload leaves
    // focus and scroll in place.
    QHash<QString, TenantSummary> m_byId;

    LoadView* m_view;
    QScrollArea* m_page;
    QWidget* m_column;
    QScrollArea* m_figureStrip;
    QHBoxLayout* m_figureRow;
    std::vector<TenantFigureCard*> m_figures;
    QLineEdit* m_search;
    QStackedWidget* m_results;
    TenantCardGrid* m_grid;
    EmptyState* m_noTenants;
    EmptyState* m_noMatches;
};

}  // namespace trovel
