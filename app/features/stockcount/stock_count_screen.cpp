/*
 * Shows one stock count and lets the user add lines, post, cancel or export it. A button starts a
 * detached coroutine that asks the user what it needs, takes a keyed send from the session's
 * pending writes and hands the request to runWrite; a load then replaces m_count. The rows are
 * drawn in the load callback, while the title, buttons and status strip are drawn by applyState
 * from m_count, m_posting and the three pending entries. Code after a wait on a dialog must allow
 * for the screen having been closed meanwhile.
 */
#include "features/stockcount/stock_count_screen.h"

#include "core/async/detach.h"
#include "core/export/csv_export.h"
#include "core/format/number_format.h"
#include "core/services/app_services.h"
#include "core/session/auth_session.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_theme.h"
#include "core/ui/app_dialog.h"
#include "core/ui/dialogs.h"
#include "core/ui/load_view.h"
#include "core/ui/navigator.h"
#include "core/ui/write_step.h"
#include "core/widgets/busy_button.h"
#include "core/widgets/empty_state.h"
#include "core/widgets/floating_action_button.h"
#include "core/widgets/icon_font.h"
#include "core/widgets/screen_title_bar.h"
#include "core/widgets/scrolling_column.h"
#include "core/widgets/styled_label.h"
#include "features/stockcount/stock_count_api.h"
#include "features/stockcount/stock_count_line_form_screen.h"
#include "features/stockcount/stock_count_line_row.h"
#include "features/stockcount/stock_count_texts.h"
#include "shared/catalogue/product_picker_screen.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QToolButton>
#include <QVBoxLayout>

namespace trovel {

namespace {


// The result is taken by value because a coroutine keeps its parameters in its own frame, so the
// figures stay valid while the dialog is open.
QCoro::Task<> showCountPosted(QWidget* parent, PostCountResult result)
{
    auto* dialog = new AppDialog(parent, QStringLiteral("Stock Count Posted"));
    dialog->setObjectName(QStringLiteral("stock_count_posted_dialog"));
    // The text falls on two lines: with 3 adjusted lines the first reads "3 line(s) adjusted." and
    // the second gives the net value change as money.
    QLabel* message = styledLabel(QString::number(result.linesAdjusted) + QStringLiteral(" line(s) adjusted.\n") +
                                      QStringLiteral("Net inventory value change: ") + money(result.netValueDelta),
                                  14, QFont::Normal, AppColors::mainText, dialog);
    message->setObjectName(QStringLiteral("stock_count_posted_message"));
    dialog->content()->addWidget(message);
    QPushButton* ok = dialog->addButton(QStringLiteral("OK"), Kind::filled);
    ok->setObjectName(QStringLiteral("stock_count_posted_ok"));
    QObject::connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
    co_await showDialog(dialog);
}

}  // namespace

// The pending entries belong to the session and are found by a name plus the count's id, so two
// counts don't share one. They read m_countId, not countId, which has been moved from by then;
// this relies on m_countId being declared before them.
StockCountScreen::StockCountScreen(AppServices& services, QString countId, QWidget* parent)
    : QWidget(parent)
    , m_services(services)
    , m_countId(std::move(countId))
    , m_line(services.authSession().pendingWrites().entry<CountLineDraft>(QStringLiteral("stock count line"), m_countId))
    , m_post(services.authSession().pendingWrites().entry<QString>(QStringLiteral("stock count post"), m_countId))
    , m_cancel(services.authSession().pendingWrites().entry<QString>(QStringLiteral("stock count cancel"), m_countId))
{
    AppTheme::fillBackground(this);
    m_title = new ScreenTitleBar(QStringLiteral("Stock Count · "), this);
    m_export = m_title->addAction(QStringLiteral("download"), QStringLiteral("Export CSV"),
                                  QStringLiteral("stock_count_export_csv_button"));
    connect(m_export, &QToolButton::clicked, this, [this] { detach(exportCsv()); });
    connect(new QShortcut(QKeySequence::Refresh, this), &QShortcut::activated, this, [this] { detach(load()); });

    auto* shown = new QWidget;
    auto* strip = new QFrame(shown);
    strip->setObjectName(QStringLiteral("stock_count_header_strip"));
    auto* stripRow = new QHBoxLayout(strip);
    stripRow->setContentsMargins(16, 10, 16, 10);
    m_statusIcon = new QLabel(strip);
    m_status = styledLabel(QString(), 14, QFont::DemiBold, AppColors::mainText, strip);
    m_status->setObjectName(QStringLiteral("stock_count_status_text"));
    m_status->setTextFormat(Qt::PlainText);
    m_itemCount = styledLabel(QString(), 13, QFont::Normal, AppColors::secondaryText, strip);
    m_itemCount->setObjectName(QStringLiteral("stock_count_item_count"));
    stripRow->addWidget(m_statusIcon);
    stripRow->addWidget(m_status, 1);
    stripRow->addWidget(m_itemCount);
    m_noLines = new EmptyState(QStringLiteral("playlist_add"), QStringLiteral("No items counted yet"), shown);
    m_noLines->setObjectName(QStringLiteral("stock_count_no_lines"));
    const ScrollingColumn list = makeScrollingColumn(shown, QMargins(16, 8, 16, 96), 8);
    list.area->setObjectName(QStringLiteral("stock_count_lines_list"));
    m_linesList = list.area;
    m_rowsHolder = list.holder;
    // The stretch takes up the spare height, so that a short list is not spread over the whole
    // area.
    list.rows->addStretch(1);
    m_rows = RowsInPlace<CountLine>(list.rows);
    auto* shownLayout = new QVBoxLayout(shown);
    shownLayout->setContentsMargins(0, 0, 0, 0);
    shownLayout->setSpacing(0);
    shownLayout->addWidget(strip);
    shownLayout->addWidget(m_noLines, 1);
    shownLayout->addWidget(m_linesList, 1);
    LoadViewParts parts;
    parts.failureKey = QStringLiteral("stock_count_error");
    parts.content = shown;
    m_view = new LoadView(this, parts, this);
    m_view->setHasContent([this] { return m_count.has_value(); });
    m_view->onRetry([this] { return load(); });
    // Registered here so that the title, strip and buttons follow what the view shows; the load
    // callback itself draws just the rows.
    m_view->onShown([this] { applyState(); });

    m_bottomBar = new QFrame(this);
    m_bottomBar->setObjectName(QStringLiteral("stock_count_bottom_bar"));
    auto* bar = new QHBoxLayout(m_bottomBar);
    bar->setContentsMargins(16, 10, 16, 10);
    bar->setSpacing(12);
    m_cancelButton = new QPushButton(QStringLiteral("Cancel Count"), m_bottomBar);
    m_cancelButton->setObjectName(QStringLiteral("stock_count_cancel_button"));
    m_cancelButton->setProperty("kind", Kind::outlined);
    m_postButton = new BusyButton(QStringLiteral("Post Count"), Kind::filled, m_bottomBar);
    m_postButton->setObjectName(QStringLiteral("stock_count_post_button"));
    bar->addWidget(m_cancelButton, 1);
    bar->addWidget(m_postButton, 1);
    connect(m_cancelButton, &QPushButton::clicked, this, [this] { detach(cancelCount()); });
    connect(m_postButton, &QPushButton::clicked, this, [this] { detach(postCount()); });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_title);
    layout->addWidget(m_view, 1);
    layout->addWidget(m_bottomBar);

    // The button is a child of the view, not of the screen, so it floats over the list and cannot
    // cover the bottom bar.
    m_addItem = new FloatingActionButton(QStringLiteral("add"), QStringLiteral("Add Item"), m_view);
    m_addItem->setObjectName(QStringLiteral("stock_count_add_item_fab"));
    connect(m_addItem, &QPushButton::clicked, this, [this] { detach(addProduct()); });
    // The entries can change outside this class's own steps, so the buttons are worked out again
    // whenever the store reports a change.
    connect(&services.authSession().pendingWrites(), &PendingWrites::changed, this, &StockCountScreen::applyState);

    // This first call must come after the widgets are built, because applyState uses their
    // pointers and these have no initial value. With no count yet it hides the export, the add
    // button and the bottom bar.
    applyState();
    detach(load());
}

bool StockCountScreen::isLoading() const
{
    return m_view->isLoading();
}

// Fetches the count with its lines and replaces the earlier one as a whole; nothing is merged.
QCoro::Task<> StockCountScreen::load()
{
    co_await m_view->load(StockCountApi(m_services.apiClient()).getDetail(m_countId), [this](StockCountDetail found) {
        m_count = std::move(found);
        // The rows are made from m_count's own lines, so the new count has to be stored first.
        // Each new row gets the list's holder as its parent.
        m_rows.show(m_count->lines, [this](const CountLine& line) { return new StockCountLineRow(line, m_rowsHolder); });
    });
}

// Runs two screens in turn, the product picker and then the line form for the picked product.
// Leaving either without an answer ends the method before anything is sent.
QCoro::Task<> StockCountScreen::addProduct()
{
    // Tested before the picker opens, so the user does not fill in a line that could not be sent
    // while another is on its way.
    if (m_line.inFlight())
        co_return;
    const std::optional<Product> product =
        co_await Navigator::pushForFrom<Product>(this, new ProductPickerScreen(m_services));
    if (!product)
        co_return;
    const std::optional<StockCountLineResult> counted = co_await Navigator::pushForFrom<StockCountLineResult>(
        this, new StockCountLineFormScreen(m_services, m_countId, *product));
    if (!counted)
        co_return;
    // The draft is what a retry is compared by. Counting 12 twice with the same product, batch and
    // reason gives equal drafts, while 13 the second time gives a different one.
    const CountLineDraft draft{product->id, counted->batchId, counted->countedQty, counted->reason};
    // The entry may still refuse the draft after both screens, and then no request is made.
    std::optional<PendingSend> sending = m_line.send(draft);
    if (!sending)
        co_return;
    // The request is built before the send is moved into the options, because the key is read from
    // it here.
    QCoro::Task<> write = StockCountApi(m_services.apiClient())
                              .recordCount(m_countId, draft.productId, draft.batchId, draft.countedQty, draft.reason,
                                           sending->key());
    WriteOptions<void> options;
    options.reload = [this] { return load(); };
    options.sending.emplace(std::move(*sending));
    co_await runWrite(this, std::move(write), std::move(options));
}

// Confirms, sends, reports the result and then reloads. It gives runWrite no reload of its own, so
// that the result dialog comes before the fresh load.
QCoro::Task<> StockCountScreen::postCount()
{
    if (!m_count)
        co_return;
    // Becomes null if the screen is destroyed during a wait, so it has to be taken before the
    // first co_await.
    QPointer<StockCountScreen> self(this);
    const bool yes = co_await confirm(
        this, QStringLiteral("Post Stock Count?"),
        QStringLiteral("Every line with a variance will adjust inventory to match what was counted. This cannot be "
                       "undone — a mistake must be corrected with a fresh count.\n\n") +
            varianceSentence(m_count->lines),
        QStringLiteral("Post"), AppColors::primary, QStringLiteral("Cancel"), QStringLiteral("stock_count_post_confirm"));
    // The screen may have gone while the question was open, so no member may be used before this
    // test passes.
    if (!yes || !Navigator::stillOpen(self))
        co_return;
    // Asked after the confirmation because the state can change while the question is open. A
    // cancel on its way gives an empty send, so the post stops without touching its own entry.
    std::optional<PendingSend> sending = m_cancel.inFlight() ? std::nullopt : m_post.send(m_countId);
    if (!sending)
        co_return;
    QCoro::Task<PostCountResult> request = StockCountApi(m_services.apiClient()).postCount(m_countId, sending->key());
    WriteOptions<PostCountResult> options;
    // Posted, but what it adjusted is not known: the reload shows the count as it now stands.
    options.reportFor = [](const PostCountResult* posted) {
        // With a reply the text stays empty, because the result dialog tells the figures instead.
        return posted ? QString() : QStringLiteral("Stock count posted");
    };
    options.sending.emplace(std::move(*sending));
    // runWrite gets the address of m_posting, which applyState reads to show the busy button and
    // lock both actions; showBusy gives it the means to redraw them.
    options.busy = &m_posting;
    options.showBusy = [this] { applyState(); };
    const SentWrite<PostCountResult> sent = co_await runWrite(this, std::move(request), std::move(options));
    if (!sent.taken() || !Navigator::stillOpen(self))
        co_return;
    // A post can be taken without a reply to show. The dialog is then skipped, but the reload
    // below still runs.
    if (sent.reply)
        co_await showCountPosted(this, *sent.reply);
    // The result dialog was one more wait, so the screen is tested again before it loads.
    if (Navigator::stillOpen(self))
        co_await load();
}

// Follows the same steps as postCount, but has no figures to report, so the reload is left to
// runWrite.
QCoro::Task<> StockCountScreen::cancelCount()
{
    QPointer<StockCountScreen> self(this);
    const bool yes = co_await confirm(this, QStringLiteral("Cancel Stock Count?"),
                                      QStringLiteral("Nothing counted so far will be applied to inventory."),
                                      QStringLiteral("Cancel Count"), AppColors::error, QStringLiteral("No"),
                                      QStringLiteral("stock_count_cancel_confirm"));
    // Answering "No" and closing the screen both end here, before a send is taken from the entry.
    if (!yes || !Navigator::stillOpen(self))
        co_return;
    std::optional<PendingSend> sending = m_posting ? std::nullopt : m_cancel.send(m_countId);
    if (!sending)
        co_return;
    QCoro::Task<> write = StockCountApi(m_services.apiClient()).cancelCount(m_countId, sending->key());
    WriteOptions<void> options;
    options.reload = [this] { return load(); };
    options.sending.emplace(std::move(*sending));
    co_await runWrite(this, std::move(write), std::move(options));
}

QCoro::Task<> StockCountScreen::exportCsv()
{
    if (!m_count)
        co_return;
    // The qualified name is needed: inside the class, plain exportCsv would find this method,
    // which takes no arguments.
    co_await trovel::exportCsv(m_services.platform(), countCsvFileName(m_count->id), countCsvHeaders(),
                               countCsvRows(m_count->lines));
}

// Works everything out afresh from the current state and keeps nothing between calls, so it can be
// called at any time once the widgets exist and as often as needed.
void StockCountScreen::applyState()
{
    m_title->setTitle(QStringLiteral("Stock Count · ") + (m_count ? m_count->countMode : QString()));
    // Both flags are false while no count is loaded, which keeps the lines below from reading an
    // empty optional.
    const bool open = m_count && m_count->isInProgress();
    const bool hasLines = m_count && !m_count->lines.empty();
    m_export->setVisible(hasLines);
    m_addItem->setVisible(open);
    m_addItem->setEnabled(!m_line.inFlight());
    m_bottomBar->setVisible(open);
    // A post or cancel on its way locks both buttons, since the two would settle the same count in
    // different ways.
    const bool settling = m_posting || m_post.inFlight() || m_cancel.inFlight();
    m_cancelButton->setEnabled(!settling);
    // Posting needs at least one line, while cancelling does not: an open count with 0 lines can
    // be cancelled but not posted.
    m_postButton->setEnabled(!settling && hasLines);
    m_postButton->setBusy(m_posting);

    // Without a count the strip keeps its previous contents, as there is no status or line number
    // to show.
    if (m_count) {
        const bool counting = m_count->isInProgress();
        const QColor colour = counting ? AppColors::pending : AppColors::success;
        m_statusIcon->setPixmap(
            IconFont::icon(counting ? QStringLiteral("pending_actions") : QStringLiteral("check_circle"), colour, 22)
                .pixmap(22, 22));
        m_status->setText(QStringLiteral("Status: ") + m_count->status);
        m_itemCount->setText(QString::number(m_count->lines.size()) + QStringLiteral(" item(s)"));
        // The empty state and the list take the same place in the layout, so exactly one of them
        // is visible.
        m_noLines->setVisible(!hasLines);
        m_linesList->setVisible(hasLines);
    }
}

}  // namespace trovel
