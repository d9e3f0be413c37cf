#include "features/sync/outbox_screen.h"

#include "core/async/detach.h"
#include "core/format/date_format.h"
#include "core/local/local_database.h"
#include "core/sync/sync_service.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_theme.h"
#include "core/ui/message_bar_host.h"
#include "core/ui/navigator.h"
#include "core/widgets/app_decorations.h"
#include "core/widgets/card_frame.h"
#include "core/widgets/gradient_badge.h"
#include "core/widgets/icon_font.h"
#include "core/widgets/icon_label.h"
#include "core/widgets/spinner.h"
#include "core/widgets/styled_label.h"
#include "core/widgets/screen_title_bar.h"
#include "root/app_services.h"

#include <QDateTime>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QToolButton>
#include <QVBoxLayout>

#include <exception>
#include <optional>

namespace trovel {

namespace {

constexpr int syncIconSize = 22;

std::optional<QString> textOf(const Json& row, const char* key)
{
    const auto found = row.find(key);
    if (found == row.end() || !found->is_string())
        return std::nullopt;
    return fromStd(found->get<std::string>());
}

// The number of sale lines; a payload that is not an object with a "lines" list counts none.
qsizetype lineCount(const Json& row)
{
    const Json payload = Json::parse(toStd(textOf(row, "payload_json").value_or(QString())), nullptr,
                                     /*allow_exceptions=*/false);
    if (!payload.is_object())
        return 0;
    const auto lines = payload.find("lines");
    return lines != payload.end() && lines->is_array() ? qsizetype(lines->size()) : 0;
}

struct StatusLook {
    QString icon;
    QColor color;
    QColor tint;
};

StatusLook statusLook(const QString& status)
{
    if (status == QLatin1String(LocalDatabase::statusSynced))
        return {QStringLiteral("check_circle"), AppColors::success, AppColors::successLight};
    if (status == QLatin1String(LocalDatabase::statusFailed))
        return {QStringLiteral("error"), AppColors::error, AppColors::errorLight};
    return {QStringLiteral("schedule"), AppColors::pending, AppColors::pendingLight};
}

QString outcomeMessage(const SyncResult& result)
{
    if (result.failed > 0)
        return QStringLiteral("Synced %1 sale(s), %2 need review").arg(result.synced).arg(result.failed);
    if (result.synced > 0)
        return QStringLiteral("Synced %1 sale(s)").arg(result.synced);
    if (result.pending > 0)
        return QStringLiteral("Still offline — nothing synced");
    return QStringLiteral("Nothing to sync");
}

QWidget* statusSquare(const StatusLook& look, QWidget* parent)
{
    QLabel* square = iconLabel(look.icon, look.color, 22, parent);
    square->setObjectName(QStringLiteral("outbox_status_icon"));
    square->setAlignment(Qt::AlignCenter);
    square->setFixedSize(40, 40);
    square->setStyleSheet(QStringLiteral("background: %1; border-radius: 10px;").arg(look.tint.name()));
    return square;
}

QWidget* invoiceChip(const QString& number, QWidget* parent)
{
    QLabel* chip = styledLabel(number, 12, QFont::DemiBold, AppColors::secondaryText, parent);
    chip->setObjectName(QStringLiteral("outbox_invoice_chip"));
    chip->setWordWrap(false);
    chip->setStyleSheet(QStringLiteral("background: #F1F5F9; border-radius: 8px; padding: 4px 8px;"));
    return chip;
}

QWidget* entryTile(const Json& row, QWidget* parent, const std::function<void(QString)>& onRetry)
{
    const QString id = textOf(row, "client_transaction_id").value_or(QString());
    const QString status = textOf(row, "status").value_or(QString());
    auto* tile = new CardFrame(parent);
    tile->setObjectName(QStringLiteral("outbox_entry_") + id);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(4);
    QLabel* title = styledLabel(QStringLiteral("%1 item(s) — %2").arg(lineCount(row)).arg(status), 14, QFont::Bold,
                                AppColors::mainText, tile);
    title->setObjectName(QStringLiteral("outbox_entry_title"));
    texts->addWidget(title);
    const QDateTime createdAt =
        QDateTime::fromString(textOf(row, "created_at").value_or(QString()), Qt::ISODateWithMs);
    QLabel* date = styledLabel(formatDateTime(createdAt), 12, QFont::Normal, AppColors::secondaryText, tile);
    date->setObjectName(QStringLiteral("outbox_entry_date"));
    texts->addWidget(date);
    if (const std::optional<QString> error = textOf(row, "last_error")) {
        QLabel* line = styledLabel(*error, 12, QFont::Normal, AppColors::error, tile);
        line->setObjectName(QStringLiteral("outbox_entry_error"));
        texts->addWidget(line);
    }

    auto* layout = new QHBoxLayout(tile);
    layout->setContentsMargins(14, 12, 14, 12);
    layout->setSpacing(14);
    layout->addWidget(statusSquare(statusLook(status), tile), 0, Qt::AlignTop);
    layout->addLayout(texts, 1);
    if (status == QLatin1String(LocalDatabase::statusFailed)) {
        auto* retry = new QPushButton(QStringLiteral("Retry"), tile);
        retry->setObjectName(QStringLiteral("outbox_retry_") + id);
        AppTheme::setKind(retry, Kind::filled);
        retry->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: %2; padding: 8px 16px; }")
                                 .arg(AppColors::error.name(), AppColors::onError.name()));
        retry->setCursor(Qt::PointingHandCursor);
        QObject::connect(retry, &QPushButton::clicked, tile, [onRetry, id] { onRetry(id); });
        layout->addWidget(retry, 0, Qt::AlignVCenter);
    } else if (const std::optional<QString> number = textOf(row, "server_invoice_number")) {
        layout->addWidget(invoiceChip(*number, tile), 0, Qt::AlignVCenter);
    }
    return tile;
}

QWidget* headerCard(std::size_t rowCount, QWidget* parent)
{
    CardOptions look;
    look.gradient = diagonalGradient(AppColors::primary, AppColors::gradientBlue);
    auto* card = new CardFrame(parent, AppDecorations::card(look));
    card->setObjectName(QStringLiteral("outbox_header"));
    auto* texts = new QVBoxLayout;
    texts->setSpacing(4);
    texts->addWidget(styledLabel(QStringLiteral("Offline Sales Outbox"), 18, QFont::Bold, AppColors::onPrimary, card));
    QLabel* count = styledLabel(QStringLiteral("%1 queued transaction(s) requiring sync or review").arg(rowCount), 13,
                                QFont::Normal, AppColors::onPrimary, card);
    count->setObjectName(QStringLiteral("outbox_header_count"));
    texts->addWidget(count);
    auto* layout = new QHBoxLayout(card);
    layout->setContentsMargins(20, 18, 20, 18);
    layout->setSpacing(16);
    layout->addWidget(iconLabel(QStringLiteral("cloud_sync"), AppColors::onPrimary, 36, card));
    layout->addLayout(texts, 1);
    return card;
}

QWidget* emptyOutbox(QWidget* parent)
{
    auto* page = new QWidget(parent);
    page->setObjectName(QStringLiteral("outbox_empty"));
    auto* column = new QVBoxLayout(page);
    column->setSpacing(12);
    column->addStretch(1);
    column->addWidget(new GradientBadge(QStringLiteral("cloud_done"), AppColors::primary, AppColors::gradientBlue, 72, page), 0,
                      Qt::AlignHCenter);
    QLabel* title = styledLabel(QStringLiteral("No offline sales queued"), 18, QFont::Bold, AppColors::mainText, page);
    QLabel* line = styledLabel(QStringLiteral("All locally recorded transactions are synced with the server."), 14,
                               QFont::Normal, AppColors::secondaryText, page);
    for (QLabel* label : {title, line}) {
        label->setAlignment(Qt::AlignCenter);
        column->addWidget(label);
    }
    column->addStretch(1);
    return page;
}

}  // namespace

// Holds the screen syncing for its lifetime, so the flag ends whatever the outcome of the run.
class OutboxScreen::SyncingScope {
public:
    explicit SyncingScope(OutboxScreen* screen) : m_screen(screen)
    {
        ++m_screen->m_syncRuns;
        m_screen->showSyncing();
    }
    ~SyncingScope() { end(); }
    SyncingScope(const SyncingScope&) = delete;
    SyncingScope& operator=(const SyncingScope&) = delete;

    void end()
    {
        if (!m_screen)
            return;
        --m_screen->m_syncRuns;
        m_screen->showSyncing();
        m_screen = nullptr;
    }

private:
    QPointer<OutboxScreen> m_screen;
};

OutboxScreen::OutboxScreen(AppServices& services, QWidget* parent)
    : QWidget(parent), m_sync(services.syncService()), m_database(services.localDatabase())
{
    auto* bar = new ScreenTitleBar(QStringLiteral("Offline Sales Outbox"), this);
    QToolButton* refreshButton = bar->addAction(QStringLiteral("refresh"), QStringLiteral("Refresh"),
                                                QStringLiteral("outbox_refresh_button"));
    connect(refreshButton, &QToolButton::clicked, this, [this] { detach(refresh()); });
    auto* f5 = new QShortcut(QKeySequence::Refresh, this);
    connect(f5, &QShortcut::activated, this, [this] { detach(refresh()); });

    m_syncButton =
        bar->addAction(QStringLiteral("sync"), QStringLiteral("Sync now"), QStringLiteral("outbox_sync_now_button"));
    m_syncSpinner = ScreenTitleBar::addSpinner(m_syncButton);
    connect(m_syncButton, &QToolButton::clicked, this, [this] { detach(syncNow()); });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar);
    m_body = new QVBoxLayout;
    layout->addLayout(m_body, 1);

    detach(refresh());
}

QCoro::Task<> OutboxScreen::refresh()
{
    // A store that cannot be read leaves the rows as they were; the failure reaches the hook.
    co_await m_load.load(m_database.allOutboxEntries(),
                         [this](std::vector<Json> entries) { m_entries = std::move(entries); });
}

QCoro::Task<> OutboxScreen::syncNow()
{
    QPointer<OutboxScreen> self(this);
    SyncingScope syncing(this);
    std::optional<SyncResult> result;
    std::exception_ptr failure;
    try {
        result = co_await m_sync.syncPendingInvoices();
    } catch (...) {
        failure = std::current_exception();
    }
    if (!Navigator::stillOpen(self)) {
        if (failure)
            std::rethrow_exception(failure);
        co_return;
    }
    // After a failed run the outbox still shows what the run changed before it stopped.
    co_await refresh();
    if (!Navigator::stillOpen(self)) {
        if (failure)
            std::rethrow_exception(failure);
        co_return;
    }
    syncing.end();
    if (failure)
        std::rethrow_exception(failure);
    showMessageBar(outcomeMessage(*result));
}

QCoro::Task<> OutboxScreen::retry(QString clientTransactionId)
{
    QPointer<OutboxScreen> self(this);
    co_await m_database.retryInvoice(clientTransactionId);
    if (!Navigator::stillOpen(self))
        co_return;
    co_await refresh();
    if (!Navigator::stillOpen(self))
        co_return;
    co_await syncNow();
}

void OutboxScreen::showSyncing()
{
    const bool syncing = isSyncing();
    m_syncButton->setEnabled(!syncing);
    m_syncButton->setIcon(syncing ? QIcon()
                                  : IconFont::icon(QStringLiteral("sync"), AppColors::mainText, syncIconSize));
    m_syncSpinner->setVisible(syncing);
}

void OutboxScreen::rebuild()
{
    // The old content may hold the button whose click led here.
    if (m_content) {
        m_content->hide();
        m_content->deleteLater();
    }
    if (m_load.isLoading())
        m_content = new CenteredSpinner(this);
    else if (m_entries.empty())
        m_content = emptyOutbox(this);
    else
        m_content = buildEntries();
    m_body->addWidget(m_content);
}

QWidget* OutboxScreen::buildEntries()
{
    auto* page = new QWidget(this);
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(16, 16, 16, 0);
    column->setSpacing(12);
    column->addWidget(headerCard(m_entries.size(), page));

    auto* list = new QScrollArea(page);
    list->setObjectName(QStringLiteral("outbox_entries_list"));
    list->setFrameShape(QFrame::NoFrame);
    list->setWidgetResizable(true);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* rows = new QWidget(list);
    rows->setAutoFillBackground(false);
    auto* rowsLayout = new QVBoxLayout(rows);
    rowsLayout->setContentsMargins(0, 0, 0, 16);
    rowsLayout->setSpacing(8);
    QPointer<OutboxScreen> self(this);
    const auto onRetry = [self](const QString& id) {
        if (self)
            detach(self->retry(id));
    };
    for (const Json& row : m_entries)
        rowsLayout->addWidget(entryTile(row, rows, onRetry));
    rowsLayout->addStretch(1);
    list->setWidget(rows);
    list->viewport()->setAutoFillBackground(false);
    column->addWidget(list, 1);
    return page;
}

}  // namespace trovel
