/*
 * Joins a search field, a SearchedList and a CSV export into one screen. The list is given
 * fetchEntries to load records and makeRow to build a row, and its records are the single store
 * that both entries() and the export read. The export button follows those records through the
 * onShown callback. Clicks and taps start coroutines that are handed to detach, because a slot
 * cannot await them.
 */
#include "features/auditlog/audit_log_screen.h"

#include "core/async/detach.h"
#include "core/export/csv_export.h"
#include "core/format/date_format.h"
#include "core/services/app_services.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_theme.h"
#include "core/time/clock.h"
#include "core/ui/dialogs.h"
#include "core/widgets/gradient_banner.h"
#include "core/widgets/screen_title_bar.h"
#include "core/widgets/search_field.h"
#include "features/auditlog/audit_log_api.h"
#include "features/auditlog/audit_log_detail_dialog.h"
#include "features/auditlog/audit_log_row.h"

#include <QToolButton>
#include <QVBoxLayout>

namespace trovel {

namespace {

const QColor auditBannerFrom = QColor::fromRgba(0xFF334155);
const QColor auditBannerTo = QColor::fromRgba(0xFF0F172A);

}  // namespace

AuditLogScreen::AuditLogScreen(AppServices& services, QWidget* parent)
    : QWidget(parent), m_services(services)
{
    AppTheme::fillBackground(this);

    auto* titleBar = new ScreenTitleBar(QStringLiteral("Audit Log"), this);
    m_export = titleBar->addAction(QStringLiteral("download"), QStringLiteral("Export CSV"),
                                   QStringLiteral("audit_log_export_csv_button"));
    connect(m_export, &QToolButton::clicked, this, [this] { detach(exportCsv()); });

    m_field = new SearchField(QStringLiteral("audit_log_search_field"), QStringLiteral("Search by action or entity type"),
                              this);

    SearchResultsLook look;
    look.namePrefix = QStringLiteral("audit_log");
    look.accent = AppColors::secondary;
    look.track = AppColors::secondaryContainer;
    look.errorTopMargin = 0;
    look.rowMargins = QMargins(16, 12, 16, 16);
    look.emptyIcon = QStringLiteral("history");
    look.emptyText = QStringLiteral("No audit entries found");
    m_list = new SearchedList<AuditLogEntry>(
        this, m_field, look, searchDelayMs, [this](QString q) { return fetchEntries(std::move(q)); },
        [this](const AuditLogEntry& entry, QWidget* parent) { return makeRow(entry, parent); });
    // An empty list offers no export. A failed search that leaves earlier entries listed leaves
    // the button in sight too.
    m_list->onShown([this] { m_export->setVisible(!m_list->records().empty()); });

    auto* top = new QVBoxLayout;
    top->setContentsMargins(16, 16, 16, 12);
    top->setSpacing(12);
    top->addWidget(gradientBanner(QStringLiteral("security"), QStringLiteral("Audit Trail & Security"),
                                  QStringLiteral("Immutable event record of overrides, EOD closures & approvals"),
                                  auditBannerFrom, auditBannerTo, this));
    top->addWidget(m_field);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(titleBar);
    layout->addLayout(top);
    layout->addWidget(m_list, 1);

    // Nothing is listed before the first search replies, so the button starts hidden and the
    // callback above reveals it.
    m_export->setVisible(false);
    setFocusProxy(m_field);
    // This comes last, so that the callback and the layout are in place before results can arrive.
    detach(m_list->search());
}

// The query is taken by value, so it lives in the coroutine's frame across the suspension. The
// temporary AuditLogApi also lasts until the awaited expression is complete.
QCoro::Task<std::vector<AuditLogEntry>> AuditLogScreen::fetchEntries(QString q)
{
    co_return co_await AuditLogApi(m_services.apiClient()).list(q);
}

QWidget* AuditLogScreen::makeRow(const AuditLogEntry& entry, QWidget* parent)
{
    auto* row = new AuditLogRow(entry, parent);
    // The lambda keeps its own copy of the entry, because a tap can come long after the reference
    // passed to makeRow has ended.
    connect(row, &AuditLogRow::tapped, this, [this, entry] { detach(showDetail(entry)); });
    return row;
}

// Exports what the list holds now, without a new request. The rows are copied in full before the
// first suspension, so a search that finishes during the export cannot change the file.
QCoro::Task<> AuditLogScreen::exportCsv()
{
    const std::vector<AuditLogEntry>& entries = m_list->records();
    std::vector<QStringList> rows;
    rows.reserve(entries.size());
    // The cells must stay in the order of the headers below. An absent id, actor or reason becomes
    // an empty cell, which keeps six columns in each row.
    for (const AuditLogEntry& entry : entries)
        rows.push_back(QStringList{formatDateTime(entry.createdAt), entry.actionCode, entry.entityType,
                                   entry.entityId.value_or(QString()), entry.actorName.value_or(QString()),
                                   entry.reason.value_or(QString())});
    const QString fileName = QStringLiteral("audit-log-") + Clock::today().toString(QStringLiteral("yyyy-MM-dd")) +
                             QStringLiteral(".csv");
    const QStringList headers{QStringLiteral("Date/Time"), QStringLiteral("Action"), QStringLiteral("Entity Type"),
                              QStringLiteral("Entity Id"), QStringLiteral("Actor"), QStringLiteral("Reason")};
    // The qualification is needed: inside the class the bare name finds the member exportCsv,
    // which takes no arguments and hides the free function.
    co_await trovel::exportCsv(m_services.platform(), fileName, headers, std::move(rows));
}

// The entry is taken by value, so it stays alive in the coroutine while the dialog is open.
QCoro::Task<> AuditLogScreen::showDetail(AuditLogEntry entry)
{
    co_await showDialog(new AuditLogDetailDialog(entry, this));
}

}  // namespace trovel
