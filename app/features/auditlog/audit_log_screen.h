#pragma once

#include "core/widgets/searched_list.h"
#include "features/auditlog/audit_log_entry.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QWidget>

#include <vector>

class QToolButton;

namespace trovel {

class AppServices;
class SearchField;

// "Audit Log": the shop's audit trail searched by action or entity type (at once on opening,
// then 300 ms after the last change), the first 50 matches, each opening its detail, and a CSV
// export of what is listed. Only the latest search is shown; a failed one leaves the entries
// before it listed. It checks no permission: its tile does, and the server.
class AuditLogScreen : public QWidget {
    Q_OBJECT
public:
    static constexpr int searchDelayMs = 300;

    explicit AuditLogScreen(AppServices& services, QWidget* parent = nullptr);

    const std::vector<AuditLogEntry>& entries() const { return m_list->records(); }
    bool isLoading() const { return m_list->isLoading(); }

private:
    QCoro::Task<std::vector<AuditLogEntry>> fetchEntries(QString q);
    QWidget* makeRow(const AuditLogEntry& entry, QWidget* parent);
    QCoro::Task<> exportCsv();
    QCoro::Task<> showDetail(AuditLogEntry entry);

    AppServices& m_services;

    QToolButton* m_export;
    SearchField* m_field;
    SearchedList<AuditLogEntry>* m_list;
};

}  // namespace trovel
