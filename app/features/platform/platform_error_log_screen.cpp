/*
 * Shows the recorded request errors as a filterable, paged list of cards and opens one record on a
 * page of its own. The list screen adds its three filters and then calls start(); from there the
 * base class drives every load through fetchPage, which turns the filter texts into a query and
 * hands the rows back with errorEntryCard as the builder. A tap on a card passes a copy of the
 * record to the detail page, so that page does not depend on the list. Both views take their
 * colours from statusColors, which keeps a status looking the same in each.
 */
#include "features/platform/platform_error_log_screen.h"

#include "core/format/date_format.h"
#include "core/json/pretty_json.h"
#include "core/services/app_services.h"
#include "core/theme/app_colors.h"
#include "core/ui/copy_to_clipboard.h"
#include "core/widgets/drop_down.h"
#include "core/widgets/elided_label.h"
#include "core/widgets/icon_font.h"
#include "core/widgets/shell_look.h"
#include "features/platform/log_entry_card.h"
#include "features/platform/platform_api.h"
#include "features/platform/platform_log_common.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace trovel {

namespace {

using ShellLook::css;

// Does double duty: it is the text of the first drop-down item and the value queryFor compares
// with to leave the method out. Both must stay the same string.
const QString anyMethod = QStringLiteral("ANY");
// Must stay below anyMethod, since globals of one source file are initialised in the order they
// are written. "ANY" has to remain at index 0, the index resetFilters selects.
const QStringList methods{anyMethod, "GET", "POST", "PUT", "PATCH", "DELETE"};
const QColor quietText = QColor::fromRgba(0xFF94A3B8);

// Used for the list card and for the detail page's card, so both get the same tinted border.
BoxDecoration classCard(std::int64_t statusCode)
{
    CardOptions options;
    options.border = BorderSide{ShellLook::withOpacity(PlatformErrorLogScreen::statusColors(statusCode).accent, 0.30), 1};
    return AppDecorations::card(options);
}

QLabel* statusPill(std::int64_t statusCode)
{
    const StatusColors colours = PlatformErrorLogScreen::statusColors(statusCode);
    return logPill(QString::number(statusCode), colours.pillText, colours.pillFill);
}

// The record's id is part of the object name, so each badge in a list can be found on its own.
QWidget* panicBadge(const QString& entryId)
{
    auto* badge = new QWidget;
    badge->setObjectName(QStringLiteral("platform_error_panic_badge_") + entryId);
    // Has the style sheet's background painted on a plain QWidget.
    badge->setAttribute(Qt::WA_StyledBackground);
    badge->setStyleSheet(QStringLiteral("background: %1; border-radius: 8px;").arg(css(AppColors::error)));
    auto* row = new QHBoxLayout(badge);
    row->setContentsMargins(6, 2, 8, 2);
    row->setSpacing(3);
    auto* icon = new QLabel;
    icon->setPixmap(IconFont::icon(QStringLiteral("warning"), AppColors::onError, 12).pixmap(12, 12));
    row->addWidget(icon);
    row->addWidget(logText(QStringLiteral("PANIC"), QStringLiteral("color: %1; font-size: 10px; font-weight: 700;")
                                                        .arg(css(AppColors::onError))));
    return badge;
}

// Builds one list card from top to bottom: status, badge and time, then the headline, then the
// message and code where they apply. It is handed to logPageOf in fetchPage and runs when the base
// class puts the page on screen.
QWidget* errorEntryCard(const PlatformErrorLogEntry& entry)
{
    auto* card = new LogEntryCard(QStringLiteral("platform_error_entry_") + entry.id, classCard(entry.statusCode));
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(14, 12, 14, 12);
    column->setSpacing(6);

    auto* first = new QHBoxLayout;
    first->setSpacing(8);
    QLabel* pill = statusPill(entry.statusCode);
    pill->setObjectName(QStringLiteral("error_entry_status"));
    first->addWidget(pill);
    // Tests that a trace is present, not that it has text; a present but empty trace still gets
    // the badge.
    if (entry.stackTrace)
        first->addWidget(panicBadge(entry.id));
    // Takes the spare width, which pushes the time to the right edge whether or not there is a
    // badge.
    first->addStretch(1);
    QLabel* time = logText(formatDateTime(entry.createdAt),
                           QStringLiteral("color: %1; font-size: 12px;").arg(css(AppColors::secondaryText)));
    time->setWordWrap(false);
    first->addWidget(time);
    column->addLayout(first);

    // Both parts are needed for a request headline such as "POST /orders". If either is absent the
    // message becomes the headline, and the separate message line below is left out so the same
    // text does not appear twice.
    const bool withRequest = entry.method && entry.path;
    QLabel* headline =
        logText(withRequest ? *entry.method + QLatin1Char(' ') + *entry.path : entry.message,
                QStringLiteral("color: %1; font-size: 14px; font-weight: 600;").arg(css(AppColors::mainText)));
    headline->setObjectName(QStringLiteral("error_entry_headline"));
    column->addWidget(headline);
    if (withRequest) {
        // Two lines at most; the whole message is on the detail page and in the tooltip.
        auto* message = new ElidedLabel(entry.message, AppColors::secondaryText, ShellLook::font(13));
        message->setObjectName(QStringLiteral("error_entry_message"));
        message->setMaximumLines(2);
        column->addWidget(message);
    }
    if (entry.code) {
        QLabel* code = logText(*entry.code, QStringLiteral("color: %1; font-size: 11px;").arg(css(quietText)));
        code->setObjectName(QStringLiteral("error_entry_code"));
        column->addWidget(code);
    }
    // The record is captured by value because the reference is only good while the card is being
    // built, whereas a tap comes later. With the card as context, the connection ends when
    // showPage deletes the card.
    QObject::connect(card, &LogEntryCard::tapped, card, [entry] { PlatformLogScreen::openDetail(new ErrorLogDetailScreen(entry)); });
    return card;
}

}  // namespace

// The base class is initialised before m_entry, so its arguments can still read the parameter
// before it is moved from. In the body only m_entry holds the record; reading entry there would
// give moved-from strings.
ErrorLogDetailScreen::ErrorLogDetailScreen(PlatformErrorLogEntry entry, QWidget* parent)
    : LogDetailPage(QStringLiteral("error_log_detail_screen"),
                    QStringLiteral("Error · ") + QString::number(entry.statusCode), statusPill(entry.statusCode),
                    entry.createdAt, classCard(entry.statusCode), parent)
    , m_entry(std::move(entry))
{
    QVBoxLayout* rows = card();
    QLabel* message = logText(m_entry.message, QStringLiteral("color: %1; font-size: 16px; font-weight: 600;")
                                                   .arg(css(AppColors::mainText)));
    message->setObjectName(QStringLiteral("error_log_detail_message"));
    // Lets part of the message be selected and copied, as it has no copy button.
    message->setTextInteractionFlags(Qt::TextSelectableByMouse);
    message->setContentsMargins(0, 0, 0, 12);
    rows->addWidget(message);
    addRowIfSet(QStringLiteral("Code"), m_entry.code);
    addRowIfSet(QStringLiteral("Method"), m_entry.method);
    addRowIfSet(QStringLiteral("Path"), m_entry.path);
    addRowIfSet(QStringLiteral("Query"), m_entry.queryParams);
    // Written out instead of using addRowIfSet because this row carries a copy button.
    if (m_entry.requestId)
        rows->addWidget(PlatformLogCommon::kvCopyable(QStringLiteral("Request ID"), *m_entry.requestId,
                                                      QStringLiteral("error_log_detail_copy_request_id")));
    addRowIfSet(QStringLiteral("IP address"), m_entry.ipAddress);
    addRowIfSet(QStringLiteral("User agent"), m_entry.userAgent);
    addRowIfSet(QStringLiteral("Tenant ID"), m_entry.tenantId);
    addRowIfSet(QStringLiteral("Actor (user) ID"), m_entry.actorUserId);
    addRowIfSet(QStringLiteral("Actor (platform admin) ID"), m_entry.actorPlatformAdminId);
    // The body is kept as parsed JSON and only becomes indented text here.
    if (m_entry.requestBody)
        addBlock(PlatformLogCommon::monoBlock(QStringLiteral("Request body"),
                                              prettyJson(*m_entry.requestBody),
                                              QStringLiteral("error_log_detail_request_body")));
    if (m_entry.stackTrace) {
        // A copy of its own for the copy action, which then does not reach back into the page. The
        // limit of 24 lines lets the text area grow to 24 × 18 + 24 = 456 pixels before it
        // scrolls.
        const QString trace = *m_entry.stackTrace;
        addBlock(PlatformLogCommon::monoBlock(
            QStringLiteral("Stack trace"), trace, QStringLiteral("error_log_detail_stack_trace"),
            QStringLiteral("error_log_detail_copy_stack_trace"), 24,
            [trace] { copyToClipboard(trace, QStringLiteral("Stack trace copied")); }));
    }
}

// The members are created before the body runs, and start() comes last because it triggers the
// first load, which reads all three fields. That load also needs this class's fetchPage, which a
// virtual call from the base constructor would not reach.
PlatformErrorLogScreen::PlatformErrorLogScreen(AppServices& services, QWidget* parent)
    : PlatformLogScreen(services.platformApiClient(),
                        {QStringLiteral("error_log_"), QStringLiteral("check_circle"), AppColors::success,
                         QStringLiteral("No errors match these filters")},
                        parent)
    , m_statusCode(new QLineEdit)
    , m_method(new DropDown)
    , m_search(PlatformLogCommon::filterField(QStringLiteral("Search path/message"), 200,
                                              QStringLiteral("error_log_filter_search")))
{
    setObjectName(QStringLiteral("platform_error_log_screen"));
    m_statusCode->setObjectName(QStringLiteral("error_log_filter_status_code"));
    m_statusCode->setPlaceholderText(QStringLiteral("Status code"));
    m_statusCode->setAccessibleName(QStringLiteral("Status code"));
    // Only a hint to on-screen keyboards. Other characters can still be typed, and queryFor deals
    // with them.
    m_statusCode->setInputMethodHints(Qt::ImhDigitsOnly);
    m_statusCode->setFixedWidth(110);
    m_method->setObjectName(QStringLiteral("error_log_filter_method"));
    m_method->setAccessibleName(QStringLiteral("Method"));
    m_method->addItems(methods);
    m_method->setFixedWidth(140);
    addFilter(m_statusCode);
    addFilter(m_method);
    addFilter(m_search);
    start();
}

// The tests run from the highest class down, so each needs only its lower bound until the 2xx one:
// 503 stops at the first, 404 at the second, 204 at the third. The upper bound there lets 302 fall
// through to the neutral colours, as do 100 and 0.
StatusColors PlatformErrorLogScreen::statusColors(std::int64_t statusCode)
{
    if (statusCode >= 500)
        return {AppColors::error, AppColors::errorContainer, AppColors::onErrorContainer};
    if (statusCode >= 400)
        return {AppColors::pending, AppColors::pendingLight, AppColors::pendingText};
    if (statusCode >= 200 && statusCode < 300)
        return {AppColors::success, AppColors::successLight, QColor::fromRgba(0xFF065F46)};
    return {AppColors::secondaryText, QColor::fromRgba(0xFFF1F5F9), AppColors::secondaryText};
}

// Works on plain texts and touches no widget, so it can be called without a screen. The offset and
// the dates are left at their defaults for fetchPage to fill in.
ErrorLogQuery PlatformErrorLogScreen::queryFor(const QString& statusCode, const QString& method, const QString& search)
{
    ErrorLogQuery query;
    bool whole = false;
    // The flag tells a real number from a failed parse, which also returns 0. " 404 " gives 404,
    // while "", "4xx" and a number too large for int leave the status out.
    const int status = statusCode.trimmed().toInt(&whole);
    if (whole)
        query.statusCode = status;
    if (method != anyMethod)
        query.method = method;
    // Set even when the box is blank, as an empty text.
    query.search = search.trimmed();
    return query;
}

// Reads the filter boxes anew on each call, so paging and refreshing send the texts as they stand
// at that moment, just as Apply does.
QCoro::Task<LogPage> PlatformErrorLogScreen::fetchPage(int offset, std::optional<QDateTime> from,
                                                      std::optional<QDateTime> to)
{
    ErrorLogQuery query = queryFor(m_statusCode->text(), m_method->currentText(), m_search->text());
    query.offset = offset;
    query.from = from;
    query.to = to;
    // Lives in the coroutine's frame, so it outlasts the wait for the reply.
    PlatformApi api(client());
    const ListWithTotal<PlatformErrorLogEntry> page = co_await api.listErrorLogs(std::move(query));
    co_return logPageOf(page, errorEntryCard);
}

// Only puts the controls back; clearFilters in the base class calls it and then resets the dates
// and loads.
void PlatformErrorLogScreen::resetFilters()
{
    m_statusCode->clear();
    m_method->setCurrentIndex(0);
    m_search->clear();
}

}  // namespace trovel
