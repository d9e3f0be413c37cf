#pragma once

#include "features/platform/log_detail_page.h"
#include "features/platform/platform_log_records.h"
#include "features/platform/platform_log_screen.h"

class QLineEdit;

namespace trovel {

class AppServices;

// The console's Audit Log section: the platform's audit events filtered by action code,
// entity type, tenant (an id filters exactly, a name joins the free text), free text and
// dates, 20 a page; an event opens in a read-only detail page with its before and after states.
class PlatformAuditLogScreen : public PlatformLogScreen {
    Q_OBJECT
public:
    explicit PlatformAuditLogScreen(AppServices& services, QWidget* parent = nullptr);

    // 32 to 36 characters, each a hexadecimal digit or a hyphen: a whole id, not a fragment.
    static bool _looksLikeUuid(const QString& text);
    // The search text, then a tenant filter that is not an id, one space apart; none when both
    // are empty. Both are trimmed.
    static std::optional<QString> _combinedSearch(const QString& search, const QString& tenant);
    // The query a load sends for these filter texts, as typed.
    static AuditLogQuery queryFor(const QString& actionCode, const QString& entityType, const QString& tenant,
                                  const QString& search);

    // The name shown for the event's tenant and for who did it.
    static QString tenantShown(const PlatformAuditLogEntry& entry);
    static QString actorShown(const PlatformAuditLogEntry& entry);

protected:
    QCoro::Task<LogPage> fetchPage(int offset, std::optional<QDateTime> from, std::optional<QDateTime> to) override;
    void resetFilters() override;

private:
    QLineEdit* m_actionCode;
    QLineEdit* m_entityType;
    QLineEdit* m_tenant;
    QLineEdit* m_search;
};

// One event on a read-only page of its own, with the states before and after it.
class AuditLogDetailScreen : public LogDetailPage {
    Q_OBJECT
public:
    explicit AuditLogDetailScreen(PlatformAuditLogEntry entry, QWidget* parent = nullptr);

    const PlatformAuditLogEntry& entry() const { return m_entry; }

private:
    PlatformAuditLogEntry m_entry;
};

}  // namespace trovel
