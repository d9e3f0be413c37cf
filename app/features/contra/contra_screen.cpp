/*
 * Lets staff compose a contra from a customer, a location, returned lines and a reference, and
 * posts it. The members hold the contra and showState() draws them into the composer, whose
 * signals lead back to the methods here. Edits go through contraChanged(), which also updates a
 * kept contra in the session's pending writes. post() sends the contra under the key from that
 * same entry, so the entry links this screen to an earlier one whose post failed or is still under
 * way.
 */
#include "features/contra/contra_screen.h"

#include "core/api/api_client.h"
#include "core/api/api_error.h"
#include "core/async/detach.h"
#include "core/format/number_format.h"
#include "core/services/app_services.h"
#include "core/session/auth_session.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_theme.h"
#include "core/ui/write_step.h"
#include "core/ui/navigator.h"
#include "core/widgets/app_decorations.h"
#include "core/widgets/card_frame.h"
#include "core/widgets/icon_label.h"
#include "core/widgets/screen_title_bar.h"
#include "core/widgets/styled_label.h"
#include "features/contra/contra_api.h"
#include "features/contra/contra_line_form_screen.h"
#include "shared/customers/customer_picker_screen.h"
#include "shared/documents/document_composer.h"
#include "shared/documents/document_lines.h"
#include "shared/documents/receiving_location.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>

namespace trovel {

namespace {

// fromRgba() reads the number as alpha, red, green, blue: opaque, with 124, 58 and 237.
const QColor contraPurple = QColor::fromRgba(0xFF7C3AED);

QWidget* contraBand()
{
    CardOptions options;
    options.color = contraPurple;
    options.border = BorderSide{contraPurple, 0};
    auto* band = new CardFrame(nullptr, AppDecorations::card(options));
    band->setObjectName(QStringLiteral("contra_band"));
    auto* texts = new QVBoxLayout;
    texts->setSpacing(4);
    texts->addWidget(
        styledLabel(QStringLiteral("Buy-Back & Ledger Credit"), 17, QFont::Bold, AppColors::onPrimary, band));
    texts->addWidget(styledLabel(QStringLiteral("Accept returned feed/items and offset farmer receivable balances"),
                                 13, QFont::Normal, AppColors::onPrimary, band));
    auto* row = new QHBoxLayout(band);
    row->setContentsMargins(18, 16, 18, 16);
    row->setSpacing(14);
    row->addWidget(iconLabel(QStringLiteral("swap_horiz"), AppColors::onPrimary, 30, band));
    row->addLayout(texts, 1);
    return band;
}

DocumentComposerLook contraComposerLook()
{
    DocumentComposerLook look;
    look.keyPrefix = QStringLiteral("contra");
    look.partyKey = QStringLiteral("contra_customer_tile");
    look.partyIcon = QStringLiteral("person");
    look.partyEmptyTitle = QStringLiteral("Select customer");
    look.partyEmptySubtitle = QStringLiteral("Required — whose balance is credited");
    look.linesHeading = QStringLiteral("Returned Items");
    look.emptyLinesIcon = QStringLiteral("undo");
    look.postLabel = QStringLiteral("Post Contra");
    return look;
}

}  // namespace

ContraScreen::ContraScreen(AppServices& services, QWidget* parent) : QWidget(parent), m_services(services)
{
    AppTheme::fillBackground(this);
    m_composer = new DocumentComposer(contraComposerLook(), contraBand(), this);
    m_reference = m_composer->addTextField(QStringLiteral("Reference / note (optional)"),
                                           QStringLiteral("contra_source_reference_field"), QStringLiteral("notes"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(new ScreenTitleBar(QStringLiteral("Contra / Buy-Back"), this));
    layout->addWidget(m_composer, 1);

    connect(m_composer, &DocumentComposer::partyTapped, this, [this] { detach(pickCustomer()); });
    connect(m_composer, &DocumentComposer::locationChosen, this, [this](const QString& id) {
        m_selectedLocation = id;
        contraChanged();
    });
    // Both callbacks are in place before loadLocations() starts at the end of the constructor, so
    // the first load already reaches showState().
    m_composer->locationsView().onRetry([this] { return loadLocations(); });
    m_composer->locationsView().onShown([this] { showState(); });
    connect(m_composer, &DocumentComposer::addLineClicked, this, [this] { detach(addLine()); });
    connect(m_composer, &DocumentComposer::lineTapped, this, [this](int index) { detach(editLine(index)); });
    connect(m_composer, &DocumentComposer::lineDeleted, this, [this](int index) {
        // An index past the end removes nothing.
        if (index < int(m_lines.size()))
            m_lines.erase(m_lines.begin() + index);
        contraChanged();
    });
    connect(m_composer, &DocumentComposer::postClicked, this, [this] { detach(post()); });
    // textEdited fires for typing only, not for setText() or clear(), so refill() and
    // clearForNextContra() do not count as a change to the contra.
    connect(m_reference, &QLineEdit::textEdited, this, &ContraScreen::contraChanged);
    // The signal tells pendingChanged() nothing about which write changed, so that method looks up
    // the contra's own entry.
    connect(&services.authSession().pendingWrites(), &PendingWrites::changed, this, &ContraScreen::pendingChanged);

    // Comes before loadLocations(), which takes the refilled location into account when it settles
    // the selection.
    if (const std::optional<ContraDocument> kept = pendingPost().kept()) {
        refill(*kept);
        m_awaitingKept = isPosting();
    }
    showState();
    detach(loadLocations());
}

bool ContraScreen::isLoading() const
{
    return m_composer->locationsView().isLoading();
}

// m_posting covers this screen's own request; the session's entry covers one sent by another
// instance of the screen.
bool ContraScreen::isPosting() const
{
    return m_posting || pendingPost().inFlight();
}

// The rule for both the button and post(). With a customer, a location and one line it holds;
// deleting that line, a failed location load or a running post turns it off.
bool ContraScreen::canPost() const
{
    return m_customer && m_selectedLocation && !m_composer->locationsView().errorText() && !m_lines.empty() && !isPosting();
}

// The entry belongs to the session and is found by name, so each ContraScreen of that session gets
// the same one and it outlives them.
PendingWrite<ContraDocument> ContraScreen::pendingPost() const
{
    return m_services.authSession().pendingWrites().entry<ContraDocument>(QStringLiteral("contra"));
}

// A missing customer or location becomes an empty id, because contraChanged() may call this
// through document() while the contra is still incomplete.
ContraPost ContraScreen::composedPost() const
{
    ContraPost contra;
    contra.customerId = m_customer ? m_customer->id : QString();
    contra.lines = m_lines;
    contra.locationId = m_selectedLocation.value_or(QString());
    contra.sourceReference = m_reference->text().trimmed();
    return contra;
}

// Holds the contra twice: as values that refill() can put back on the screen and as the JSON body
// to be posted.
ContraDocument ContraScreen::document() const
{
    const ContraPost contra = composedPost();
    return ContraDocument{m_customer, m_selectedLocation, m_lines, {contra.sourceReference}, contra.toJson()};
}

void ContraScreen::refill(const ContraDocument& kept)
{
    m_customer = kept.party;
    m_selectedLocation = kept.locationId;
    m_lines = kept.lines;
    // Index 0 is the reference, the one text that document() stores.
    m_reference->setText(kept.texts.value(0));
}

void ContraScreen::contraChanged()
{
    // A changed contra is another contra: it goes under a new key.
    PendingWrite<ContraDocument> kept = pendingPost();
    // With nothing kept there is no key to replace, and a post on its way must keep the key it was
    // sent with.
    if (kept.kept() && !kept.inFlight())
        kept.keyFor(document());
    showState();
}

// Matters when this screen was opened during another screen's post. Once that ends, a missing
// entry means it was booked and the fields are cleared; an entry still there means it was not, so
// the refilled contra stays for another try.
void ContraScreen::pendingChanged()
{
    if (m_awaitingKept && !isPosting()) {
        // Reset first, so later signals do not clear a contra composed afterwards.
        m_awaitingKept = false;
        // Posted from the screen that sent it: what this one was refilled with is booked.
        if (!pendingPost().kept())
            clearForNextContra();
    }
    showState();
}

QCoro::Task<> ContraScreen::loadLocations()
{
    LoadView& view = m_composer->locationsView();
    co_await loadReceivingLocations(view, m_services.apiClient(), [this](std::vector<LocationInfo> locations) {
        m_locations = std::move(locations);
        // The old selection is weighed against the fresh list, and the result replaces it before
        // the composer is redrawn.
        m_selectedLocation = locationAfterLoad(m_locations, m_selectedLocation);
        m_composer->showLocations(m_locations, m_selectedLocation);
    });
}

QCoro::Task<> ContraScreen::pickCustomer()
{
    const std::optional<CustomerSummary> chosen =
        co_await Navigator::pushForFrom<CustomerSummary>(this, new CustomerPickerScreen(m_services));
    // Leaving without a choice keeps the earlier customer, and a kept contra keeps its key.
    if (!chosen)
        co_return;
    m_customer = chosen;
    contraChanged();
}

QCoro::Task<> ContraScreen::addLine()
{
    const QPointer<QWidget> self(this);
    QCoro::Task<bool> adding = appendNewLine<ContraLineFormScreen>(&m_services, self, &m_lines);
    // The helper works on m_lines directly; only when it reports true is the contra treated as
    // changed and redrawn.
    if (co_await std::move(adding))
        contraChanged();
}

QCoro::Task<> ContraScreen::editLine(int index)
{
    const QPointer<QWidget> self(this);
    QCoro::Task<bool> changing = replaceLine<ContraLineFormScreen>(self, &m_lines, index);
    if (co_await std::move(changing))
        contraChanged();
}

// Runs in a fixed order: check, reserve the send, start the request, wait, report, clear. If the
// post is not taken, the customer, lines and reference stay on screen.
QCoro::Task<> ContraScreen::post()
{
    // The enabling rule holds again when the post starts.
    if (!canPost())
        co_return;
    QPointer<ContraScreen> self(this);
    // There is no co_await between here and the request, so the document kept and the body sent
    // are built from the same state.
    std::optional<PendingSend> sending = pendingPost().send(document());
    if (!sending)
        co_return;
    // Copied now, since m_customer can be replaced or reset before the message is built.
    const QString customerName = m_customer->name;
    m_error.reset();

    // The key is read before *sending is moved into the options below; the other way round it
    // would come from a moved-from object.
    QCoro::Task<PostContraResult> request = ContraApi(m_services.apiClient()).postContra(composedPost(), sending->key());
    WriteOptions<PostContraResult> options;
    options.sending.emplace(std::move(*sending));
    // runWrite() gets the flag that isPosting() reads, and showBusy redraws so that the post
    // button follows it.
    options.busy = &m_posting;
    options.showBusy = [this] { showState(); };
    const SentWrite<PostContraResult> sent = co_await runWrite(this, std::move(request), std::move(options));
    // A screen closed in the meantime must not be touched, even if the post was taken.
    if (!sent.taken() || !Navigator::stillOpen(self))
        co_return;
    // A post can count as taken without a readable reply; the message then leaves out number and
    // amount.
    const QString message = sent.reply ? QStringLiteral("Contra ") + sent.reply->contraNumber +
                                             QStringLiteral(" was posted, crediting ") +
                                             money(sent.reply->totalValue) + QStringLiteral(" against ") +
                                             customerName + QStringLiteral("'s balance.")
                                       : QStringLiteral("The contra was posted against ") + customerName +
                                             QStringLiteral("'s balance.");
    co_await showDocumentPosted(this, QStringLiteral("contra_posted"), QStringLiteral("Contra Posted"), message);
    // Checked again because the screen may have been closed while the message was up.
    if (Navigator::stillOpen(self))
        clearForNextContra();
}

// The lines and customer must go, or canPost() would still allow the booked contra to be posted a
// second time.
void ContraScreen::clearForNextContra()
{
    m_lines.clear();
    m_customer.reset();
    m_reference->clear();
    showState();
}

// Redraws the whole composer from the members, so a method that changes one of them has to end up
// here.
void ContraScreen::showState()
{
    m_composer->setError(m_error);
    m_composer->setParty(m_customer ? std::optional<ComposedLine>(ComposedLine{m_customer->name,
                                                                                m_customer->customerCode})
                                    : std::nullopt);
    m_composer->showLocations(m_locations, m_selectedLocation);
    std::vector<ComposedLine> cards;
    // The cards are built in the order of m_lines, so the index in lineTapped and lineDeleted fits
    // that vector.
    for (const ContraLineDraft& line : m_lines)
        cards.push_back({line.product.name, QStringLiteral("Batch ") + line.batchCode + QStringLiteral(" · Qty ") +
                                                line.quantity.toPlainString() + QStringLiteral(" · ") +
                                                money(line.valuationUnitPrice) + QStringLiteral("/unit")});
    m_composer->setLines(cards);
    m_composer->setPostState(canPost(), isPosting());
}

}  // namespace trovel
