/*
 * Shows the queued sales and drives the sync runs started from the screen. Rows flow one way:
 * refresh() loads them through the LoadView into m_entries, and showEntries() rebuilds the header
 * card and the list from there. syncNow() and retry() work on the store through the service or the
 * database and then call refresh(), so the tiles follow what is stored. Both can outlast the
 * screen, so they hold a QPointer and test it after an await before they go on. Runs may overlap,
 * so the button and spinner follow a count, not a flag.
 */
#include "features/sync/outbox_screen.h"

#include "core/async/detach.h"
#include "core/local/local_database.h"
#include "core/services/app_services.h"
#include "core/theme/app_colors.h"
#include "core/ui/message_bar_host.h"
#include "core/ui/navigator.h"
#include "core/widgets/app_decorations.h"
#include "core/widgets/card_frame.h"
#include "core/widgets/gradient_badge.h"
#include "core/widgets/icon_font.h"
#include "core/widgets/icon_label.h"
#include "core/widgets/screen_title_bar.h"
#include "core/widgets/spinner.h"
#include "core/widgets/styled_label.h"
#include "features/sync/outbox_list.h"
#include "shared/sales/sync_service.h"

#include <QLabel>
#include <QPointer>
#include <QShortcut>
#include <QToolButton>
#include <QVBoxLayout>

#include <exception>
#include <optional>

namespace trovel {

namespace {

constexpr int syncIconSize = 22;

// The first count that applies decides the text, so failures outrank the rest. Synced 3 and failed
// 1 gives "Synced 3 sale(s), 1 need review"; synced 2 and pending 5 gives "Synced 2 sale(s)" and
// leaves the pending ones unmentioned.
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
    // This stretch and the equal one at the end share the spare height, which centres the badge
    // and texts.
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
        // Counted before the redraw, because showSyncing() reads the count through isSyncing().
        ++m_screen->m_syncRuns;
        m_screen->showSyncing();
    }
    // Covers the early returns and the exceptions of syncNow(); after an explicit end() it does
    // nothing.
    ~SyncingScope() { end(); }
    SyncingScope(const SyncingScope&) = delete;
    SyncingScope& operator=(const SyncingScope&) = delete;

    void end()
    {
        // Null when end() has already run, or when the screen was deleted during an await and the
        // QPointer cleared itself.
        if (!m_screen)
            return;
        --m_screen->m_syncRuns;
        m_screen->showSyncing();
        // Forgetting the screen keeps a run from being counted down twice.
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

    auto* page = new QWidget;
    m_page = new QVBoxLayout(page);
    m_page->setContentsMargins(0, 0, 0, 0);
    LoadViewParts parts;
    parts.failureKey = QStringLiteral("outbox_error");
    parts.content = page;
    parts.empty = emptyOutbox(nullptr);
    m_view = new LoadView(this, parts, this);
    // Asked of m_entries at the time of the call, so the answer changes with each successful read.
    m_view->setHasContent([this] { return !m_entries.empty(); });
    m_view->onRetry([this] { return refresh(); });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar);
    layout->addWidget(m_view, 1);

    // Comes after the view and its page are built: a QCoro task starts running at the call, and
    // refresh() uses m_view straight away.
    detach(refresh());
}

QCoro::Task<> OutboxScreen::refresh()
{
    // A store that cannot be read leaves the rows as they were, its failure above them and sent on to the hook.
    co_await m_view->load(m_database.allOutboxEntries(), [this](std::vector<Json> entries) {
        // Stored first, since showEntries() builds from m_entries.
        m_entries = std::move(entries);
        showEntries();
    });
}

QCoro::Task<> OutboxScreen::syncNow()
{
    QPointer<OutboxScreen> self(this);
    // Lives in the coroutine's frame, so the button is disabled before the first await and stays
    // so through the refresh.
    SyncingScope syncing(this);
    std::optional<SyncResult> result;
    std::exception_ptr failure;
    try {
        result = co_await m_sync.syncPendingInvoices();
    } catch (...) {
        // C++ allows no co_await inside a catch handler, so the failure is kept here and thrown
        // again after the refresh.
        failure = std::current_exception();
    }
    // With the screen closed there is nothing to redraw or report on, but a failure still goes to
    // the caller.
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
    // Ended before the failure or the message goes out, so neither finds this run still counted.
    // If another run is under way the count only falls from 2 to 1 and the button stays disabled.
    syncing.end();
    if (failure)
        std::rethrow_exception(failure);
    // The result is set here: either the await filled it or a failure was kept and has been thrown
    // above.
    showMessageBar(outcomeMessage(*result));
}

// Takes the id by value, so the coroutine's frame owns it while the tile that sent it may be
// replaced.
QCoro::Task<> OutboxScreen::retry(QString clientTransactionId)
{
    QPointer<OutboxScreen> self(this);
    co_await m_database.retryInvoice(clientTransactionId);
    if (!Navigator::stillOpen(self))
        co_return;
    // Shows the row as the store now has it before the run starts; syncNow() reads the outbox
    // again when the run is over.
    co_await refresh();
    if (!Navigator::stillOpen(self))
        co_return;
    co_await syncNow();
}

// Draws the whole state from the run count, so it may be called at any start or end of a run. The
// icon is emptied to leave the button to the spinner.
void OutboxScreen::showSyncing()
{
    const bool syncing = isSyncing();
    m_syncButton->setEnabled(!syncing);
    m_syncButton->setIcon(syncing ? QIcon()
                                  : IconFont::icon(QStringLiteral("sync"), AppColors::mainText, syncIconSize));
    m_syncSpinner->setVisible(syncing);
}

void OutboxScreen::showEntries()
{
    // The old list may hold the button whose click led here.
    if (m_shown) {
        // Hidden at once because deleteLater() waits for the event loop, and until then the old
        // list would stand beside the new one.
        m_shown->hide();
        m_shown->deleteLater();
        // Cleared before the empty check, so an emptied outbox leaves no pointer to a widget about
        // to be deleted.
        m_shown = nullptr;
    }
    if (m_entries.empty())
        return;
    m_shown = new QWidget;
    auto* column = new QVBoxLayout(m_shown);
    column->setContentsMargins(16, 16, 16, 0);
    column->setSpacing(12);
    column->addWidget(headerCard(m_entries.size(), m_shown));

    // The list keeps this callback, so it holds a guarded pointer instead of the bare screen.
    QPointer<OutboxScreen> self(this);
    const auto onRetry = [self](const QString& id) {
        if (self)
            detach(self->retry(id));
    };
    // The list receives its own copy of the rows, so a later refresh can replace m_entries while
    // an old list awaits deletion.
    column->addWidget(new OutboxList(m_entries, onRetry, m_shown), 1);
    m_page->addWidget(m_shown);
}

}  // namespace trovel
