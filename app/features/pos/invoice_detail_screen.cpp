/*
 * Fetches one invoice by its id and shows it with preview, download and share actions. The
 * constructor lays out an empty frame and starts load(); when the invoice arrives it is kept in
 * m_detail, and the title bar and content are rebuilt from it. Download and share can each be
 * started from the title bar or from the foot of the content, and both places run the same
 * coroutine. Each coroutine has its own busy flag, and showBusy() copies the two flags to
 * whichever buttons exist.
 */
#include "features/pos/invoice_detail_screen.h"

#include "core/async/detach.h"
#include "core/errors/error_hooks.h"
#include "core/services/app_services.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_theme.h"
#include "core/ui/busy_flag_scope.h"
#include "core/ui/load_view.h"
#include "core/ui/message_bar_host.h"
#include "core/ui/navigator.h"
#include "core/widgets/icon_font.h"
#include "core/widgets/screen_title_bar.h"
#include "core/widgets/spinner.h"
#include "features/pos/invoice_detail_blocks.h"
#include "features/pos/invoice_history_api.h"
#include "features/pos/invoice_pdf_preview_screen.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include <exception>

namespace trovel {

namespace {

constexpr int actionIconSize = 22;

// A null button means the title bar has no actions yet. The spinner is touched only after that
// test, because it is set together with its button and has no valid value of its own before then.
// While busy the icon is blanked so that the spinner stands alone.
void showActionBusy(QToolButton* button, Spinner* spinner, const QString& icon, bool busy)
{
    if (!button)
        return;
    button->setEnabled(!busy);
    button->setIcon(busy ? QIcon() : IconFont::icon(icon, AppColors::mainText, actionIconSize));
    spinner->setVisible(busy);
}

QPushButton* bottomButton(const QString& text, const QString& icon, const char* kind, const QColor& iconColor,
                          const char* key, QWidget* parent)
{
    auto* button = new QPushButton(IconFont::icon(icon, iconColor, 20), text, parent);
    button->setObjectName(QLatin1String(key));
    AppTheme::setKind(button, kind);
    button->setCursor(Qt::PointingHandCursor);
    button->setMinimumHeight(44);
    return button;
}

}  // namespace

InvoiceDetailScreen::InvoiceDetailScreen(AppServices& services, QString invoiceId, QWidget* parent)
    : InvoiceDetailScreen(services, std::move(invoiceId), InvoicePdfActions::standard(services.platform()), parent)
{
}

// The order matters here: the layout must exist before the title bar is put into it, and the load
// view must exist before load() uses it. The title bar is built once without an invoice, so it
// carries a plain title and no actions until the load succeeds.
InvoiceDetailScreen::InvoiceDetailScreen(AppServices& services, QString invoiceId, InvoicePdfActions actions,
                                         QWidget* parent)
    : QWidget(parent), m_services(services), m_invoiceId(std::move(invoiceId)), m_actions(std::move(actions))
{
    AppTheme::fillBackground(this);

    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);

    // This holder stays empty until an invoice arrives; rebuildContent() then fills its layout.
    // The load view keeps the same holder across retries.
    auto* content = new QWidget;
    m_contentPlace = new QVBoxLayout(content);
    m_contentPlace->setContentsMargins(0, 0, 0, 0);
    LoadViewParts parts;
    parts.failureKey = QStringLiteral("invoice_detail_error");
    parts.content = content;
    m_view = new LoadView(this, parts, this);
    // A refusal is final; a reply that cannot be read may read on a second try.
    m_view->onRetry([this] { return load(); });
    // The signal is held back while a load is still running, so listeners hear only of a result or
    // a failure.
    m_view->onShown([this] {
        if (!m_view->isLoading())
            Q_EMIT loadEnded();
    });
    m_layout->addWidget(m_view, 1);

    rebuildTitleBar();
    // A constructor cannot await, so the load is started here and left to run.
    detach(load());
}

bool InvoiceDetailScreen::isLoading() const
{
    return m_view->isLoading();
}

const std::optional<QString>& InvoiceDetailScreen::errorText() const
{
    return m_view->errorText();
}

QCoro::Task<> InvoiceDetailScreen::load()
{
    // The API object is a temporary that lives until this whole co_await expression ends, which
    // covers the getDetail() coroutine running on it. Keeping the task in a variable and awaiting
    // it in a later statement would leave that coroutine with a destroyed object.
    co_await m_view->load(InvoiceHistoryApi(m_services.apiClient()).getDetail(m_invoiceId),
                          [this](InvoiceDetail detail) {
                              // m_detail must be set first, since both rebuilds read it.
                              // showBusy() comes last because it works on the buttons the rebuilds
                              // have just made, which start out enabled whatever the flags say.
                              m_detail = std::move(detail);
                              rebuildTitleBar();
                              rebuildContent();
                              showBusy();
                          });
}

void InvoiceDetailScreen::preview()
{
    Navigator* navigator = Navigator::root();
    // Does nothing before the invoice is loaded, or when another screen is on top, so a late click
    // cannot open a preview over some other screen.
    if (!m_detail || !navigator || navigator->current() != this)
        return;
    detach(navigator->push(new InvoicePdfPreviewScreen(m_services, *m_detail)));
}

QCoro::Task<> InvoiceDetailScreen::share()
{
    // Both share buttons come through here, and a call made while a share is running ends at once.
    // Only m_sharing is tested, so a download may run at the same time.
    if (!m_detail || m_sharing)
        co_return;
    // The screen can be deleted while the share is awaited. A QPointer turns null then, which a
    // plain `this` would not, so it is what the check after the await relies on.
    QPointer<InvoiceDetailScreen> self(this);
    BusyFlagScope sharing(this, m_sharing, [this] { showBusy(); });
    try {
        co_await m_actions.share(*m_detail);
    } catch (...) {
        // The name is qualified because the member errorText(), which takes no argument, would
        // otherwise hide the free function.
        if (Navigator::stillOpen(self))
            showMessageBar(QStringLiteral("Could not share invoice: ") + trovel::errorText(std::current_exception()));
    }
}

// Works as share() does, with m_saving as its flag, but reports success too, since the user needs
// to know where the file went.
QCoro::Task<> InvoiceDetailScreen::download()
{
    if (!m_detail || m_saving)
        co_return;
    QPointer<InvoiceDetailScreen> self(this);
    BusyFlagScope saving(this, m_saving, [this] { showBusy(); });
    try {
        const InvoiceDownloadResult saved = co_await m_actions.download(*m_detail);
        if (Navigator::stillOpen(self))
            showMessageBar(QStringLiteral("Saved to ") + saved.path);
    } catch (...) {
        if (Navigator::stillOpen(self))
            showMessageBar(QStringLiteral("Could not download invoice: ") + trovel::errorText(std::current_exception()));
    }
}

// Replaces the whole bar, as its title and actions depend on whether m_detail is set. The old bar
// is hidden at once because deleteLater() frees it only when control is back in the event loop;
// until then both bars would show.
void InvoiceDetailScreen::rebuildTitleBar()
{
    if (m_titleBar) {
        m_titleBar->hide();
        m_titleBar->deleteLater();
    }
    // These point into the old bar. Cleared, they make showActionBusy() skip them when the new bar
    // has no actions.
    m_downloadAction = nullptr;
    m_shareAction = nullptr;
    auto* bar = new ScreenTitleBar(m_detail ? m_detail->invoiceNumber : QStringLiteral("Invoice Details"), this);
    if (m_detail) {
        QToolButton* previewAction = bar->addAction(QStringLiteral("visibility"), QStringLiteral("Preview invoice PDF"),
                                                    QStringLiteral("invoice_detail_preview_button"));
        connect(previewAction, &QToolButton::clicked, this, &InvoiceDetailScreen::preview);
        m_downloadAction = bar->addAction(QStringLiteral("download"), QStringLiteral("Download invoice PDF"),
                                          QStringLiteral("invoice_detail_download_button"));
        m_downloadSpinner = ScreenTitleBar::addSpinner(m_downloadAction);
        connect(m_downloadAction, &QToolButton::clicked, this, [this] { detach(download()); });
        m_shareAction = bar->addAction(QStringLiteral("share"), QStringLiteral("Share invoice PDF"),
                                       QStringLiteral("invoice_detail_share_button"));
        m_shareSpinner = ScreenTitleBar::addSpinner(m_shareAction);
        connect(m_shareAction, &QToolButton::clicked, this, [this] { detach(share()); });
    }
    m_titleBar = bar;
    // Index 0 keeps the bar above the load view, which is already in the layout.
    m_layout->insertWidget(0, bar);
}

void InvoiceDetailScreen::rebuildContent()
{
    if (m_content) {
        m_content->hide();
        m_content->deleteLater();
    }
    m_content = buildContent();
    m_contentPlace->addWidget(m_content);
    // A child made after its parent is on view starts out hidden, so it is shown explicitly.
    m_content->show();
}

// Needs m_detail to be set, as it is dereferenced unchecked. Besides returning the new content it
// points m_downloadButton and m_shareButton at the new bottom buttons, so they no longer refer to
// the content being replaced.
QWidget* InvoiceDetailScreen::buildContent()
{
    const InvoiceDetail& invoice = *m_detail;
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("invoice_detail_content"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* column = new QWidget(scroll);
    column->setAutoFillBackground(false);
    auto* blocks = new QVBoxLayout(column);
    blocks->setContentsMargins(16, 16, 16, 24);
    blocks->setSpacing(12);

    blocks->addWidget(invoiceShopHeader(invoice.store, column));
    blocks->addWidget(invoiceSummaryCard(invoice, column));
    // Counts lines, not quantities: two lines of five pieces each give "2 item(s)".
    QWidget* items = invoiceSectionHeading(QStringLiteral("inventory_2"), QStringLiteral("Items"),
                                           QString::number(invoice.lines.size()) + QStringLiteral(" item(s)"), column);
    items->setObjectName(QStringLiteral("invoice_detail_items_heading"));
    blocks->addWidget(items);
    for (const InvoiceLineDetail& line : invoice.lines)
        blocks->addWidget(invoiceLineCard(line, column));
    blocks->addWidget(invoiceSectionHeading(QStringLiteral("payment"), QStringLiteral("Payment"), QString(), column));
    blocks->addWidget(invoicePaymentCard(invoice, column));

    QPushButton* previewButton =
        bottomButton(QStringLiteral("Preview Invoice PDF"), QStringLiteral("visibility"), Kind::filled,
                     AppColors::onPrimary, "invoice_detail_preview_pdf_bottom_button", column);
    connect(previewButton, &QPushButton::clicked, this, &InvoiceDetailScreen::preview);
    blocks->addSpacing(4);
    blocks->addWidget(previewButton);

    m_downloadButton = bottomButton(QStringLiteral("Download PDF"), QStringLiteral("download"), Kind::outlined,
                                    AppColors::primary, "invoice_detail_download_pdf_bottom_button", column);
    connect(m_downloadButton, &QPushButton::clicked, this, [this] { detach(download()); });
    m_shareButton = bottomButton(QStringLiteral("Share PDF"), QStringLiteral("share"), Kind::outlined,
                                 AppColors::primary, "invoice_detail_share_pdf_bottom_button", column);
    connect(m_shareButton, &QPushButton::clicked, this, [this] { detach(share()); });
    auto* pair = new QHBoxLayout;
    pair->setSpacing(12);
    pair->addWidget(m_downloadButton, 1);
    pair->addWidget(m_shareButton, 1);
    blocks->addLayout(pair);
    // Takes up spare height, so a short invoice stays at the top instead of being spread out.
    blocks->addStretch(1);

    scroll->setWidget(column);
    scroll->viewport()->setAutoFillBackground(false);
    return scroll;
}

// Safe to call at any stage, as each button is tested for null. With m_saving true and m_sharing
// false, both download buttons are disabled and the lower one reads "Saving…", while both share
// buttons stay usable.
void InvoiceDetailScreen::showBusy()
{
    showActionBusy(m_downloadAction, m_downloadSpinner, QStringLiteral("download"), m_saving);
    showActionBusy(m_shareAction, m_shareSpinner, QStringLiteral("share"), m_sharing);
    if (m_downloadButton) {
        m_downloadButton->setEnabled(!m_saving);
        m_downloadButton->setText(m_saving ? QStringLiteral("Saving…") : QStringLiteral("Download PDF"));
    }
    if (m_shareButton) {
        m_shareButton->setEnabled(!m_sharing);
        m_shareButton->setText(m_sharing ? QStringLiteral("Preparing…") : QStringLiteral("Share PDF"));
    }
}

}  // namespace trovel
