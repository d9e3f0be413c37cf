#pragma once

#include "core/ui/latest_load.h"
#include "features/auditlog/audit_log_entry.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QWidget>

#include <vector>

class QTimer;
class QToolButton;

namespace trovel {

class AppServices;
class SearchField;
class SearchResultsPanel;

// "Audit Log": the shop's audit trail searched by action or entity type (at once on opening,
// then 300 ms after the last change), the first 50 matches, each opening its detail, and a CSV
// export of what is listed. Only the latest search is shown; a failed one leaves the entries
// before it listed. It checks no permission: its tile does, and the server.
class AuditLogScreen : public QWidget {
    Q_OBJECT
public:
    static constexpr int searchDelayMs = 300;

    explicit AuditLogScreen(AppServices& services, QWidget* parent = nullptr);

    const std::vector<AuditLogEntry>& entries() const { return m_entries; }
    bool isLoading() const { return m_search.isLoading(); }

private:
    QCoro::Task<> search(QString q);
    QCoro::Task<> exportCsv();
    QCoro::Task<> showDetail(AuditLogEntry entry);
    void applyState();
    void rebuildRows();

    AppServices& m_services;
    std::vector<AuditLogEntry> m_entries;
    LatestLoad m_search;

    QTimer* m_delay;
    QToolButton* m_export;
    SearchField* m_field;
    SearchResultsPanel* m_results;
};

}  // namespace trovel
