/*
 * Shows the platform's audit events as a filtered, paged list of cards, with a read-only page for
 * a single event. The texts of the four filter fields become a query in queryFor, fetchPage adds
 * the offset and dates and sends it, and auditEntryCard draws each entry that comes back. Tapping
 * a card hands a copy of its entry to AuditLogDetailScreen, which builds its rows from that copy
 * without another request. Card and detail page take tenant and actor names from the same two
 * functions, so their fallback texts agree.
 */
#include "features/platform/platform_audit_log_screen.h"

#include "core/format/date_format.h"
#include "core/json/pretty_json.h"
#include "core/services/app_services.h"
#include "core/theme/app_colors.h"
#include "core/widgets/shell_look.h"
#include "features/platform/log_entry_card.h"
#include "features/platform/platform_api.h"
#include "features/platform/platform_log_common.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace trovel {

namespace {

using ShellLook::css;

// Text and code are separate because the list passes a formatted label while the detail page
// passes the raw code. The colour comes from the code alone, so both pills match for one event;
// the same colour at 12% opacity fills the background.
QLabel* actionPill(const QString& text, const QString& actionCode)
{
    const QColor colour = PlatformLogCommon::actionColor(actionCode);
    return logPill(text, colour, ShellLook::withOpacity(colour, 0.12));
}

QWidget* auditEntryCard(const PlatformAuditLogEntry& entry)
{
    // The entry's id is part of the object name, so one card can be found among its siblings.
    auto* card = new LogEntryCard(QStringLiteral("platform_audit_entry_") + entry.id);
    auto* row = new QHBoxLayout(card);
    row->setContentsMargins(14, 12, 14, 12);
    row->setSpacing(12);
    QLabel* pill = actionPill(PlatformLogCommon::formatActionCode(entry.actionCode), entry.actionCode);
    pill->setObjectName(QStringLiteral("audit_entry_action"));
    row->addWidget(pill, 0, Qt::AlignTop);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(4);
    auto* first = new QHBoxLayout;
    QLabel* entity = logText(entry.entityType, QStringLiteral("color: %1; font-size: 14px; font-weight: 600;")
                                                   .arg(css(AppColors::mainText)));
    entity->setObjectName(QStringLiteral("audit_entry_entity"));
    // The stretch of 1 gives the spare width to the entity, which leaves the time at the right
    // edge.
    first->addWidget(entity, 1);
    QLabel* time = logText(formatDateTime(entry.createdAt),
                           QStringLiteral("color: %1; font-size: 12px;").arg(css(AppColors::secondaryText)));
    time->setObjectName(QStringLiteral("audit_entry_time"));
    time->setWordWrap(false);
    first->addWidget(time);
    texts->addLayout(first);
    QLabel* who = logText(PlatformAuditLogScreen::tenantShown(entry) + QStringLiteral(" · by ")
                              + PlatformAuditLogScreen::actorShown(entry),
                          QStringLiteral("color: %1; font-size: 13px;").arg(css(AppColors::secondaryText)));
    who->setObjectName(QStringLiteral("audit_entry_who"));
    texts->addWidget(who);
    // An entry without a reason gets no label at all, so the card has no blank line.
    if (entry.reason) {
        QLabel* reason = logText(*entry.reason, QStringLiteral("color: %1; font-size: 13px; font-style: italic;")
                                                    .arg(css(AppColors::mainText)));
        reason->setObjectName(QStringLiteral("audit_entry_reason"));
        texts->addWidget(reason);
    }
    row->addLayout(texts, 1);
    // The entry is captured by value because the reference parameter is gone by the time of a tap.
    // With the card as context object, the connection ends when the card does.
    QObject::connect(card, &LogEntryCard::tapped, card,
                     [entry] { PlatformLogScreen::openDetail(new AuditLogDetailScreen(entry)); });
    return card;
}

}  // namespace

// The base class is initialised before m_entry, so its arguments read the parameter before it is
// moved from. The body must use m_entry, since the parameter has been emptied by then. The title
// shows the formatted action and the pill the raw code.
AuditLogDetailScreen::AuditLogDetailScreen(PlatformAuditLogEntry entry, QWidget* parent)
    : LogDetailPage(QStringLiteral("audit_log_detail_screen"), PlatformLogCommon::formatActionCode(entry.actionCode),
                    actionPill(entry.actionCode, entry.actionCode), entry.createdAt, AppDecorations::card(), parent)
    , m_entry(std::move(entry))
{
    QVBoxLayout* rows = card();
    rows->addWidget(PlatformLogCommon::kv(QStringLiteral("Entity type"), m_entry.entityType));
    if (m_entry.entityId)
        rows->addWidget(PlatformLogCommon::kvCopyable(QStringLiteral("Entity ID"), *m_entry.entityId,
                                                      QStringLiteral("audit_log_detail_copy_entity_id")));
    rows->addWidget(PlatformLogCommon::kv(QStringLiteral("Tenant"), PlatformAuditLogScreen::tenantShown(m_entry)));
    rows->addWidget(PlatformLogCommon::kv(QStringLiteral("Actor"), PlatformAuditLogScreen::actorShown(m_entry)));
    addRowIfSet(QStringLiteral("Actor device ID"), m_entry.actorDeviceId);
    addRowIfSet(QStringLiteral("Reason"), m_entry.reason);
    if (m_entry.requestId)
        rows->addWidget(PlatformLogCommon::kvCopyable(QStringLiteral("Request ID"), *m_entry.requestId,
                                                      QStringLiteral("audit_log_detail_copy_request_id")));
    addRowIfSet(QStringLiteral("IP address"), m_entry.ipAddress);
    addRowIfSet(QStringLiteral("User agent"), m_entry.userAgent);
    // Before and after are tested separately, so an event that carries only one of the two states
    // shows just that block.
    if (m_entry.before)
        addBlock(PlatformLogCommon::monoBlock(QStringLiteral("Before"), prettyJson(*m_entry.before),
                                              QStringLiteral("audit_log_detail_before_json")));
    if (m_entry.after)
        addBlock(PlatformLogCommon::monoBlock(QStringLiteral("After"), prettyJson(*m_entry.after),
                                              QStringLiteral("audit_log_detail_after_json")));
}

PlatformAuditLogScreen::PlatformAuditLogScreen(AppServices& services, QWidget* parent)
    : PlatformLogScreen(services.platformApiClient(),
                        {QStringLiteral("audit_log_"), QStringLiteral("history"), AppColors::secondaryText,
                         QStringLiteral("No audit entries match these filters")},
                        parent)
    , m_actionCode(PlatformLogCommon::filterField(QStringLiteral("Action code"), 180,
                                                  QStringLiteral("audit_log_filter_action_code")))
    , m_entityType(PlatformLogCommon::filterField(QStringLiteral("Entity type"), 160,
                                                  QStringLiteral("audit_log_filter_entity_type")))
    , m_tenant(PlatformLogCommon::filterField(QStringLiteral("Tenant (ID or name)"), 180,
                                              QStringLiteral("audit_log_filter_tenant")))
    , m_search(PlatformLogCommon::filterField(QStringLiteral("Search reason/actor"), 200,
                                              QStringLiteral("audit_log_filter_search")))
{
    setObjectName(QStringLiteral("platform_audit_log_screen"));
    for (QLineEdit* field : {m_actionCode, m_entityType, m_tenant, m_search})
        addFilter(field);
    // Comes after the fields are created and added, since fetchPage and resetFilters use them. It
    // also has to be in this constructor: during the base constructor a virtual call would not
    // reach the overrides here.
    start();
}

// Tests only length and characters, not where the hyphens stand. A 36-character hyphenated id and
// its 32-digit form both pass, while "deadbeef" with 8 characters does not. Spaces fail the match,
// so callers trim first.
bool PlatformAuditLogScreen::_looksLikeUuid(const QString& text)
{
    static const QRegularExpression shape(QStringLiteral("^[0-9a-fA-F-]{32,36}$"));
    return shape.match(text).hasMatch();
}

// For example, " refund " with tenant " Acme " gives "refund Acme". With a whole id as the tenant
// the result is "refund", and with that id and a blank search it is nullopt.
std::optional<QString> PlatformAuditLogScreen::_combinedSearch(const QString& search, const QString& tenant)
{
    QStringList texts;
    if (const QString text = search.trimmed(); !text.isEmpty())
        texts.append(text);
    if (const QString text = tenant.trimmed(); !text.isEmpty() && !_looksLikeUuid(text))
        texts.append(text);
    if (texts.isEmpty())
        return std::nullopt;
    return texts.join(QLatin1Char(' '));
}

// The same test on the trimmed tenant text is used here and in _combinedSearch, so a tenant goes
// either into tenantId or into the search, never both. Changing one side alone could drop the
// filter or apply it twice. Blank codes and types are passed on as empty strings.
AuditLogQuery PlatformAuditLogScreen::queryFor(const QString& actionCode, const QString& entityType,
                                               const QString& tenant, const QString& search)
{
    AuditLogQuery query;
    query.actionCode = actionCode.trimmed();
    query.entityType = entityType.trimmed();
    if (const QString id = tenant.trimmed(); _looksLikeUuid(id))
        query.tenantId = id;
    query.search = _combinedSearch(search, tenant);
    return query;
}

QString PlatformAuditLogScreen::tenantShown(const PlatformAuditLogEntry& entry)
{
    return entry.tenantName.value_or(QStringLiteral("Platform-level"));
}

// The actor's name wins, then the platform administrator's, then "System". Only a missing name
// falls through; an empty one is shown as it is.
QString PlatformAuditLogScreen::actorShown(const PlatformAuditLogEntry& entry)
{
    return entry.actorName.value_or(entry.actorPlatformAdminName.value_or(QStringLiteral("System")));
}

QCoro::Task<LogPage> PlatformAuditLogScreen::fetchPage(int offset, std::optional<QDateTime> from,
                                                      std::optional<QDateTime> to)
{
    // The fields are read before the wait, so typing during the request does not alter the query
    // under way. A failed request is not caught here and reaches the caller.
    AuditLogQuery query = queryFor(m_actionCode->text(), m_entityType->text(), m_tenant->text(), m_search->text());
    query.offset = offset;
    query.from = from;
    query.to = to;
    PlatformApi api(client());
    const ListWithTotal<PlatformAuditLogEntry> page = co_await api.listAuditLogs(std::move(query));
    co_return logPageOf(page, auditEntryCard);
}

// Clears the four texts only; the date range is not held in this class.
void PlatformAuditLogScreen::resetFilters()
{
    for (QLineEdit* field : {m_actionCode, m_entityType, m_tenant, m_search})
        field->clear();
}

}  // namespace trovel
