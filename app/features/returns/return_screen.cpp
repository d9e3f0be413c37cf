/*
 * Lets the user look up a past invoice, enter what comes back and how it is refunded, and post the
 * return. A look-up fills m_invoice, builds a card for each line with something left to return and
 * then opens m_return, the pending entry for that invoice, which may bring back an earlier
 * unfinished draft. Posting checks the cards, sends the draft under the entry's key and clears the
 * form once the server has taken it. Widgets are brought in line with this state by showState(),
 * so code that changes the state has to see that it runs.
 */
#include "features/returns/return_screen.h"

#include "core/api/api_client.h"
#include "core/api/api_error.h"
#include "core/async/detach.h"
#include "core/format/number_format.h"
#include "core/services/app_services.h"
#include "core/session/auth_session.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_theme.h"
#include "core/ui/first_show.h"
#include "core/ui/load_view.h"
#include "core/ui/navigator.h"
#include "core/ui/write_step.h"
#include "core/widgets/card_frame.h"
#include "core/widgets/centred_scroll_page.h"
#include "core/widgets/drop_down.h"
#include "core/widgets/icon_font.h"
#include "core/widgets/icon_label.h"
#include "core/widgets/labelled_field.h"
#include "core/widgets/failure_box.h"
#include "core/widgets/screen_title_bar.h"
#include "core/widgets/styled_label.h"
#include "features/returns/return_action_button.h"
#include "features/returns/return_codes.h"
#include "features/returns/return_line_card.h"
#include "features/returns/return_posted_dialog.h"
#include "features/returns/returns_api.h"
#include "shared/sales/pos_api.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QPointer>
#include <QVBoxLayout>

namespace trovel {

namespace {

constexpr int columnWidth = 960;
const QColor summaryMuted = QColor::fromRgba(0xFFCBD5E1);

QWidget* iconBadge(const QString& icon, QWidget* parent)
{
    auto* badge = new QLabel(parent);
    badge->setObjectName(QStringLiteral("return_lookup_badge"));
    badge->setPixmap(IconFont::icon(icon, AppColors::primary, 26).pixmap(26, 26));
    badge->setAlignment(Qt::AlignCenter);
    badge->setFixedSize(48, 48);
    badge->setStyleSheet(QStringLiteral("#return_lookup_badge { background: %1; border-radius: 12px; }")
                             .arg(AppColors::primaryContainer.name()));
    return badge;
}

BoxDecoration darkCard()
{
    CardOptions options;
    options.color = AppColors::mainText;
    options.border = BorderSide{AppColors::mainText, 0};
    return AppDecorations::card(options);
}

// What one look-up brings back: the invoice and the places where goods that cannot be sold again
// may be held.
struct InvoiceLookup {
    InvoiceForReturn invoice;
    std::vector<LocationInfo> locations;
};

// Both must be read for the invoice to be shown; the locations are asked for only while the
// screen is still open.
QCoro::Task<InvoiceLookup> lookUpForReturn(ApiClient& api, QString number, QPointer<QWidget> screen)
{
    // The two requests run one after the other, so a failed invoice look-up never asks for
    // locations. The screen is held by a QPointer because it may be destroyed during the first
    // wait.
    InvoiceLookup found{co_await ReturnsApi(api).lookupInvoice(std::move(number)), {}};
    if (Navigator::stillOpen(screen))
        found.locations = co_await PosApi(api).listLocations();
    co_return found;
}

}  // namespace

ReturnScreen::ReturnScreen(AppServices& services, QWidget* parent) : QWidget(parent), m_services(services)
{
    AppTheme::fillBackground(this);

    auto* titleBar = new ScreenTitleBar(QStringLiteral("Sales Return & Refund"), this);

    auto* content = new QWidget;

    // Look-up card.
    auto* lookupCard = new CardFrame(content);
    auto* heading = styledLabel(QStringLiteral("Lookup Past Invoice"), 16, QFont::Bold, AppColors::mainText, lookupCard);
    auto* hint = styledLabel(QStringLiteral("Enter bill / invoice number printed on the customer receipt"), 13,
                             QFont::Normal, AppColors::secondaryText, lookupCard);
    auto* headingText = new QVBoxLayout;
    headingText->setSpacing(2);
    headingText->addWidget(heading);
    headingText->addWidget(hint);
    auto* headingRow = new QHBoxLayout;
    headingRow->setSpacing(14);
    headingRow->addWidget(iconBadge(QStringLiteral("assignment_return"), lookupCard));
    headingRow->addLayout(headingText, 1);
    auto* numberField = new LabelledField(QStringLiteral("Invoice number"), QStringLiteral("receipt"), lookupCard);
    m_invoiceNumber = numberField->edit();
    m_invoiceNumber->setObjectName(QStringLiteral("return_invoice_number_field"));
    m_invoiceNumber->setPlaceholderText(QStringLiteral("e.g. INV-2026-0014"));
    m_lookupButton = new ReturnActionButton(QStringLiteral("Look Up"), QStringLiteral("Searching..."),
                                            QStringLiteral("search"), AppColors::primary, lookupCard);
    m_lookupButton->setObjectName(QStringLiteral("return_lookup_button"));
    auto* searchRow = new QHBoxLayout;
    searchRow->setSpacing(12);
    searchRow->addWidget(numberField, 1);
    searchRow->addWidget(m_lookupButton, 0, Qt::AlignBottom);
    auto* lookupColumn = new QVBoxLayout(lookupCard);
    lookupColumn->setContentsMargins(18, 18, 18, 18);
    lookupColumn->setSpacing(16);
    lookupColumn->addLayout(headingRow);
    lookupColumn->addLayout(searchRow);

    // The loaded invoice.
    m_invoiceSection = new QWidget;
    m_invoiceSection->setObjectName(QStringLiteral("return_invoice_section"));

    auto* summary = new CardFrame(m_invoiceSection, darkCard());
    m_summaryTitle = styledLabel(QString(), 17, QFont::Bold, AppColors::onPrimary, summary);
    m_summaryTitle->setObjectName(QStringLiteral("return_invoice_title"));
    m_summaryTotal = new QLabel(summary);
    m_summaryTotal->setObjectName(QStringLiteral("return_invoice_summary"));
    m_summaryTotal->setStyleSheet(
        QStringLiteral("#return_invoice_summary { background: %1; color: %2; border-radius: 12px; padding: 4px 12px; "
                       "font-weight: 700; font-size: 14px; }")
            .arg(AppColors::success.name(), AppColors::onPrimary.name()));
    m_summaryLines = styledLabel(QString(), 13, QFont::Normal, summaryMuted, summary);
    m_summaryLines->setObjectName(QStringLiteral("return_invoice_line_count"));
    auto* summaryTop = new QHBoxLayout;
    summaryTop->addWidget(m_summaryTitle, 1);
    summaryTop->addWidget(m_summaryTotal, 0, Qt::AlignTop);
    auto* summaryColumn = new QVBoxLayout(summary);
    summaryColumn->setContentsMargins(18, 16, 18, 16);
    summaryColumn->setSpacing(6);
    summaryColumn->addLayout(summaryTop);
    summaryColumn->addWidget(m_summaryLines);

    auto* itemsHeading =
        styledLabel(QStringLiteral("Select Items to Return"), 16, QFont::Bold, AppColors::mainText, m_invoiceSection);
    m_eligibleCount = styledLabel(QString(), 13, QFont::DemiBold, AppColors::primary, m_invoiceSection);
    m_eligibleCount->setObjectName(QStringLiteral("return_eligible_count"));
    m_eligibleCount->setWordWrap(false);
    auto* itemsRow = new QHBoxLayout;
    itemsRow->addWidget(itemsHeading, 1);
    itemsRow->addWidget(m_eligibleCount);

    m_lineCards = new QVBoxLayout;
    m_lineCards->setSpacing(12);

    m_nothingEligible = new CardFrame(m_invoiceSection);
    m_nothingEligible->setObjectName(QStringLiteral("return_nothing_eligible"));
    auto* nothingRow = new QVBoxLayout(m_nothingEligible);
    nothingRow->setContentsMargins(18, 18, 18, 18);
    nothingRow->addWidget(styledLabel(QStringLiteral("Nothing left on this invoice is eligible to return."), 14,
                                      QFont::Normal, AppColors::secondaryText, m_nothingEligible));

    auto* refundCard = new CardFrame(m_invoiceSection);
    auto* reasonField = new LabelledField(QStringLiteral("Reason (optional)"), QStringLiteral("notes"), refundCard);
    m_reason = reasonField->edit();
    m_reason->setObjectName(QStringLiteral("return_reason_field"));
    m_reason->setPlaceholderText(QStringLiteral("e.g. Damaged bag, wrong feed purchased"));
    m_refundMethod = new DropDown(refundCard);
    m_refundMethod->setObjectName(QStringLiteral("return_refund_method_dropdown"));
    m_refundMethod->setAccessibleName(QStringLiteral("Refund method"));
    const QStringList methodIcons{QStringLiteral("payments"), QStringLiteral("qr_code"), QStringLiteral("receipt")};
    // methodIcons runs parallel to refundMethods by index; a method added there needs an icon at
    // the same place here.
    for (qsizetype i = 0; i < refundMethods.size(); ++i)
        m_refundMethod->addItem(IconFont::icon(methodIcons[i], AppColors::secondaryText, 20), refundMethods[i]);
    m_refundMethod->setCurrentIndex(0);
    auto* methodCaption = new QLabel(QStringLiteral("Refund method"), refundCard);
    AppTheme::setKind(methodCaption, Kind::fieldLabel);
    methodCaption->setBuddy(m_refundMethod);
    auto* methodCaptionRow = new QHBoxLayout;
    methodCaptionRow->setSpacing(6);
    methodCaptionRow->addWidget(iconLabel(QStringLiteral("payments"), AppColors::secondaryText, 16, refundCard));
    methodCaptionRow->addWidget(methodCaption, 1);
    auto* methodColumn = new QVBoxLayout;
    methodColumn->setSpacing(6);
    methodColumn->addLayout(methodCaptionRow);
    methodColumn->addWidget(m_refundMethod);
    auto* refundInputs = new QHBoxLayout;
    refundInputs->setSpacing(12);
    refundInputs->addWidget(reasonField, 2, Qt::AlignTop);
    refundInputs->addLayout(methodColumn, 1);
    auto* refundColumn = new QVBoxLayout(refundCard);
    refundColumn->setContentsMargins(18, 16, 18, 18);
    refundColumn->setSpacing(12);
    refundColumn->addWidget(
        styledLabel(QStringLiteral("Refund & Reason"), 16, QFont::Bold, AppColors::mainText, refundCard));
    refundColumn->addLayout(refundInputs);

    // There is no retry in this box: the user corrects the entries or presses the post button
    // again, which goes through the checks once more.
    m_postError = new FailureBox(QStringLiteral("return_post_error"), FailureBox::Retry::none, inlineFailureLook(),
                                 m_invoiceSection);
    m_postError->hide();

    m_postButton = new ReturnActionButton(QStringLiteral("Post Return"), QStringLiteral("Posting Return..."),
                                          QStringLiteral("check"), AppColors::error, m_invoiceSection);
    m_postButton->setObjectName(QStringLiteral("return_post_button"));

    auto* sectionColumn = new QVBoxLayout(m_invoiceSection);
    sectionColumn->setContentsMargins(0, 0, 0, 0);
    sectionColumn->setSpacing(14);
    sectionColumn->addWidget(summary);
    sectionColumn->addLayout(itemsRow);
    sectionColumn->addLayout(m_lineCards);
    sectionColumn->addWidget(m_nothingEligible);
    sectionColumn->addWidget(refundCard);
    sectionColumn->addWidget(m_postError);
    sectionColumn->addWidget(m_postButton);

    // The look-up's failure stands where the invoice would; the button says it is searching.
    auto* lookedUp = new QWidget;
    auto* lookedUpColumn = new QVBoxLayout(lookedUp);
    lookedUpColumn->setContentsMargins(0, 0, 0, 0);
    // The section sits in a wrapper that is handed to the load view, while showState() shows or
    // hides the section itself by whether there is an invoice.
    lookedUpColumn->addWidget(m_invoiceSection);
    LoadViewParts lookupParts;
    lookupParts.failureKey = QStringLiteral("return_error_box");
    lookupParts.content = lookedUp;
    lookupParts.running = LoadRunning::bar;
    lookupParts.failureLook = inlineFailureLook();
    lookupParts.failureMargins = QMargins(0, 0, 0, 14);
    m_lookup = new LoadView(this, lookupParts, content);
    // A retry reads the number field again, so it looks up what is typed at that moment, not
    // necessarily the number that failed.
    m_lookup->onRetry([this] { return lookUp(); });
    // The look-up button's busy state comes from the view's loading state, so it has to be
    // refreshed along with the view.
    m_lookup->onShown([this] { showState(); });

    auto* contentColumn = new QVBoxLayout(content);
    contentColumn->setContentsMargins(0, 0, 0, 0);
    contentColumn->setSpacing(14);
    contentColumn->addWidget(lookupCard);
    contentColumn->addWidget(m_lookup);
    contentColumn->addStretch(1);

    auto* scroll = new CentredScrollPage(content, columnWidth, this, ColumnPlace::top);
    scroll->setObjectName(QStringLiteral("return_scroll"));

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(titleBar);
    column->addWidget(scroll, 1);

    // The signal cannot await a coroutine, so it is started and let go; lookUp() itself turns away
    // a press that comes at the wrong time.
    connect(m_invoiceNumber, &QLineEdit::returnPressed, this, [this] { detach(lookUp()); });
    connect(m_lookupButton, &QPushButton::clicked, this, [this] { detach(lookUp()); });
    connect(m_postButton, &QPushButton::clicked, this, [this] { detach(post()); });
    // A return posted from a screen since closed may still be under way.
    connect(&services.authSession().pendingWrites(), &PendingWrites::changed, this, &ReturnScreen::showState);

    // Nothing is loaded yet, so this hides the invoice part and disables posting.
    showState();
    // The invoice number is what the screen asks for first.
    focusOnFirstShow(this, m_invoiceNumber);
}

ReturnScreen::~ReturnScreen()
{
    // Closing the screen counts as leaving the form; after a booked return there is no entry left
    // and this does nothing.
    giveUpUnposted();
}

bool ReturnScreen::isLookingUp() const
{
    return m_lookup->isLoading();
}

std::optional<QString> ReturnScreen::error() const
{
    // A problem with posting comes before one with the look-up. lookUp() clears m_error first, so
    // an old posting problem cannot hide the failure of a newer look-up.
    return m_error ? m_error : m_lookup->errorText();
}

// Needs m_invoice and the cards in place: the entry is found by the invoice's id, and a kept draft
// is poured into the cards. So it runs after showLines().
void ReturnScreen::holdReturnDraft()
{
    m_return.emplace(
        m_services.authSession().pendingWrites().entry<ReturnDraft>(QStringLiteral("sale return"), m_invoice->id));
    const std::optional<ReturnDraft>& kept = m_return->refill();
    if (!kept)
        return;
    // Matched by line id, not by position, as the set of eligible lines may have changed since. A
    // kept line that no longer has a card is passed over.
    for (ReturnLineCard* card : m_lines) {
        for (const ReturnLineDraft& line : kept->lines) {
            if (line.line.id == card->line().id)
                card->fill(line);
        }
    }
    m_reason->setText(kept->reason);
    // A method that is not in the list gives -1, an empty choice, which post() takes as cash.
    m_refundMethod->setCurrentIndex(int(refundMethods.indexOf(kept->refundMethod)));
}

// Lets go of the pending entry when its form is left without a booking, after telling the entry
// so. Does nothing when none is held, so it can be called at any time.
void ReturnScreen::giveUpUnposted()
{
    if (m_return)
        m_return->closedUnsaved();
    m_return.reset();
}

QCoro::Task<> ReturnScreen::lookUp()
{
    const QString number = m_invoiceNumber->text().trimmed();
    // Enter again while the same number is looked up, or while a post runs, does what the disabled
    // button would: nothing. A new number is looked up instead; only its reply is shown.
    if (number.isEmpty() || m_posting || (m_lookup->isLoading() && number == m_lookingUp))
        co_return;
    // Kept to tell a repeated Enter from a new number while the view is loading.
    m_lookingUp = number;
    // The old invoice goes before the request starts, not when the reply comes. Without m_invoice,
    // post() returns at once, so nothing of the old invoice can be posted during the wait or after
    // a failed look-up.
    giveUpUnposted();
    m_error.reset();
    m_invoice.reset();
    clearLines();
    // The order inside the handler matters: the cards need the invoice and the locations, and the
    // kept draft needs the cards.
    co_await m_lookup->load(lookUpForReturn(m_services.apiClient(), number, this), [this](InvoiceLookup found) {
        m_invoice = std::move(found.invoice);
        m_locations = std::move(found.locations);
        showLines();
        holdReturnDraft();
    });
}

// Checks the cards in order and stops at the first problem with nothing sent, then sends the whole
// return as one write. After each wait the screen may be gone, so its members are touched only
// once that has been ruled out.
QCoro::Task<> ReturnScreen::post()
{
    if (!m_invoice || m_posting)
        co_return;
    std::vector<ReturnLineDraft> drafts;
    for (const ReturnLineCard* card : m_lines) {
        const InvoiceLineForReturn& line = card->line();
        const ReturnQuantity quantity = card->quantity();
        // A typo must not quietly drop a line from the return, so it stops the post as well.
        if (const std::optional<QString> problem = quantity.problem(line)) {
            // The problem text starts with ": ", which joins it to the product name here.
            m_error = line.productName + *problem;
            showState();
            co_return;
        }
        // Malformed, negative and excessive quantities have stopped the post above, so what is
        // skipped here is blank or zero.
        if (quantity.kind != ReturnQuantity::Kind::valid)
            continue;
        const QString condition = card->condition();
        const std::optional<QString> location = card->restockLocationId();
        // Sellable goods need no location. One left over from an earlier choice still goes into
        // the draft, but the draft's JSON leaves it out.
        if (condition != sellableCondition && !location) {
            m_error = line.productName + QStringLiteral(": pick a quarantine location for a non-sellable return");
            showState();
            co_return;
        }
        drafts.push_back({line, quantity.quantity, condition, location});
    }
    // With each quantity blank or zero there is nothing to send.
    if (drafts.empty())
        co_return;

    // Taken before the first wait, as it must be able to tell afterwards whether this object still
    // exists.
    QPointer<ReturnScreen> self(this);
    ApiClient& api = m_services.apiClient();
    const int methodIndex = m_refundMethod->currentIndex();
    // An empty choice falls back to cash, as a kept draft with an unlisted method can leave the
    // box without a selection.
    const QString method = methodIndex < 0 ? cashRefund : m_refundMethod->itemText(methodIndex);
    ReturnDraft draft{std::move(drafts), m_invoice->id, m_reason->text().trimmed(), method};
    // m_return is there because the look-up sets it together with m_invoice. The draft is handed
    // over whole, before its parts are moved into the request below; if the entry gives no send,
    // this press ends here.
    std::optional<PendingSend> sending = m_return->send(draft);
    if (!sending)
        co_return;
    m_error.reset();

    // The key has to be read here, before sending is moved into the options. The method is passed
    // from the local copy, since the dialog needs it again after the write.
    QCoro::Task<PostReturnResult> write = ReturnsApi(api).postReturn(
        std::move(draft.lines), std::move(draft.invoiceId), std::move(draft.reason), method, sending->key());
    WriteOptions<PostReturnResult> options;
    // Posted, but with its number and refund unread: the bar says so instead of the posted dialog.
    options.reportFor = [](const PostReturnResult* posted) {
        return posted ? QString() : QStringLiteral("Return posted");
    };
    // The refusal is put into m_error below, next to the entries it concerns.
    options.refusal = RefusalShown::byScreen;
    options.sending.emplace(std::move(*sending));
    // The same flag that bars a second post also bars a look-up, which would otherwise drop the
    // invoice and its entry in the middle of the write.
    options.busy = &m_posting;
    options.showBusy = [this] { showState(); };
    const SentWrite<PostReturnResult> sent = co_await runWrite(this, std::move(write), std::move(options));
    // Checked before the result is used, because the branches below all write to the screen.
    if (!Navigator::stillOpen(self))
        co_return;
    // The server did not take the return: the cards and m_return stay as they are, so the user can
    // correct the entries and press again.
    if (!sent.taken()) {
        m_error = sent.refusal->message();
        showState();
        co_return;
    }
    if (!sent.reply) {
        // The entries must not stay ready to be posted a second time.
        resetForNextReturn();
        co_return;
    }

    // The form is cleared only after the dialog has closed. The screen can go away during this
    // wait too, hence the second check.
    co_await showReturnPosted(this, *sent.reply, method);
    if (!Navigator::stillOpen(self))
        co_return;
    resetForNextReturn();
}

// One positive quantity is enough, even one above the limit: with 2 eligible and 5 typed the
// button works, and pressing it shows why the return cannot go out. With only "abc" typed it stays
// off, though the same text beside a valid line stops the post with a message. An entry still in
// flight, perhaps from a closed screen, blocks posting as well.
bool ReturnScreen::postAllowed() const
{
    if (!m_invoice || m_posting || !m_return || m_return->inFlight())
        return false;
    for (const ReturnLineCard* card : m_lines) {
        if (card->quantity().isPositive())
            return true;
    }
    return false;
}

// Builds the cards in invoice order. A line sold 5 times and returned 5 times has 0 left and gets
// no card, so m_lines can be shorter than the invoice's lines.
void ReturnScreen::showLines()
{
    clearLines();
    for (const InvoiceLineForReturn& line : m_invoice->lines) {
        if (line.remainingEligible.sign() <= 0)
            continue;
        auto* card = new ReturnLineCard(line, m_locations, m_invoiceSection);
        // Each edit may turn the post button on or off.
        connect(card, &ReturnLineCard::changed, this, &ReturnScreen::showState);
        m_lineCards->addWidget(card);
        m_lines.push_back(card);
    }
}

void ReturnScreen::clearLines()
{
    for (ReturnLineCard* card : m_lines) {
        // Out of the tree at once; deleted once the event that may have led here is done.
        card->hide();
        // Losing its parent also takes the card out of the layout, so new cards can be added right
        // away without the old ones between them.
        card->setParent(nullptr);
        card->deleteLater();
    }
    // The pointers must not outlive this call, as the cards are deleted when control returns to
    // the event loop.
    m_lines.clear();
}

// Empties the form after the server has taken a return. Unlike giveUpUnposted(), it drops the
// entry without reporting it as unsaved. The invoice goes too, so its figures, now out of date,
// have to be looked up again.
void ReturnScreen::resetForNextReturn()
{
    // Booked: a return typed the same way next is a new one.
    m_return.reset();
    clearLines();
    m_invoice.reset();
    m_invoiceNumber->clear();
    m_reason->clear();
    m_refundMethod->setCurrentIndex(0);
    showState();
}

// Derives what the widgets show from m_invoice, m_error, m_lines, m_posting, m_return and the
// look-up's state. It changes none of these, so it can be called repeatedly and from any of the
// signals connected to it.
void ReturnScreen::showState()
{
    m_lookupButton->setBusy(m_lookup->isLoading());
    // A look-up during a post would throw away the entries being posted.
    m_lookupButton->setAllowed(!m_posting);

    m_invoiceSection->setVisible(m_invoice.has_value());
    // The box gets its text before it is shown, and an empty one when there is no problem.
    m_postError->setMessage(m_error.value_or(QString()));
    m_postError->setVisible(m_error.has_value());
    if (m_invoice) {
        m_summaryTitle->setText(QStringLiteral("Invoice ") + m_invoice->invoiceNumber);
        m_summaryTotal->setText(money(m_invoice->grandTotal));
        // Counts the invoice's lines, while the eligible count below counts cards: 3 lines with
        // one fully returned read "3 original item(s)" and "2 eligible".
        m_summaryLines->setText(QString::number(m_invoice->lines.size()) +
                                QStringLiteral(" original item(s) · Select lines to return below"));
        m_eligibleCount->setText(QString::number(m_lines.size()) + QStringLiteral(" eligible"));
        // The lines an answered look-up left to return, or the card that says there are none.
        m_nothingEligible->setVisible(m_lines.empty());
    }
    // A return of this invoice posted from a screen since closed shows as posting until it lands.
    m_postButton->setBusy(m_posting || (m_return && m_return->inFlight()));
    // The button keeps busy and allowed apart, so this cannot enable it while it shows that a
    // return is being posted.
    m_postButton->setAllowed(postAllowed());
}

}  // namespace trovel
