/*
 * Composes one goods-received note, posts it and keeps the display in step with the attempt. Edits
 * change the members and end in noteChanged(), which re-keys a kept note and redraws through
 * showState(). post() enters submitPost(), which sends under a pending entry held by the session,
 * so an attempt can outlive the screen; a tare conflict leads back into submitPost() with a
 * reason. A reopened screen refills from that entry, and pendingChanged() clears it once the
 * earlier post is booked. submitPost() checks stillOpen() after its awaits before it touches
 * members again.
 */
#include "features/procurement/grn_screen.h"

#include "core/api/api_client.h"
#include "core/api/api_error.h"
#include "core/async/detach.h"
#include "core/format/number_format.h"
#include "core/services/app_services.h"
#include "core/session/auth_session.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_theme.h"
#include "core/ui/write_step.h"
#include "core/ui/message_bar_host.h"
#include "core/ui/navigator.h"
#include "core/ui/routes.h"
#include "core/widgets/app_decorations.h"
#include "core/widgets/card_frame.h"
#include "core/widgets/icon_label.h"
#include "core/widgets/screen_title_bar.h"
#include "core/widgets/styled_label.h"
#include "features/procurement/grn_line_form_screen.h"
#include "features/procurement/procurement_api.h"
#include "features/procurement/supplier_picker_screen.h"
#include "features/procurement/tare_override_dialog.h"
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

// Matched, case included, against the server's refusal in submitPost(). If the server worded it
// otherwise, the refusal would go to the message bar and no override would be offered.
const QString tareConflictText = QStringLiteral("tare weight exceeds");

// Hands the count label back through the reference, so m_lineCount is set while the composer is
// being built. The label stays blank until the first showState().
QWidget* grnHeaderBand(QLabel*& count)
{
    CardOptions options;
    options.color = AppColors::primaryContainer;
    options.border = BorderSide{AppColors::primaryContainer, 0};
    auto* band = new CardFrame(nullptr, AppDecorations::card(options));
    band->setObjectName(QStringLiteral("grn_header_band"));
    count = styledLabel(QString(), 13, QFont::Bold, AppColors::onPrimary, band);
    count->setObjectName(QStringLiteral("grn_line_count_badge"));
    count->setWordWrap(false);
    count->setStyleSheet(QStringLiteral("background: %1; border-radius: 12px; padding: 4px 12px;")
                             .arg(AppColors::primary.name()));
    auto* row = new QHBoxLayout(band);
    row->setContentsMargins(18, 14, 18, 14);
    row->setSpacing(12);
    row->addWidget(iconLabel(QStringLiteral("local_shipping"), AppColors::onPrimaryContainer, 26, band));
    row->addWidget(styledLabel(QStringLiteral("Goods Received Note (GRN)"), 16, QFont::Bold,
                               AppColors::onPrimaryContainer, band),
                   1);
    row->addWidget(count);
    return band;
}

DocumentComposerLook grnComposerLook()
{
    DocumentComposerLook look;
    look.keyPrefix = QStringLiteral("grn");
    look.partyKey = QStringLiteral("grn_supplier_tile");
    look.partyIcon = QStringLiteral("local_shipping");
    look.partyEmptyTitle = QStringLiteral("Select supplier");
    look.partyEmptySubtitle = QStringLiteral("Required to create intake note");
    look.linesHeading = QStringLiteral("Received Items");
    look.postLabel = QStringLiteral("Post Inward GRN");
    look.noLocationsPrompt = QStringLiteral("No receiving warehouse/location set up yet.");
    return look;
}

}  // namespace

GrnScreen::GrnScreen(AppServices& services, QWidget* parent) : QWidget(parent), m_services(services)
{
    AppTheme::fillBackground(this);
    m_composer = new DocumentComposer(grnComposerLook(), grnHeaderBand(m_lineCount), this);
    m_documentNo = m_composer->addTextField(QStringLiteral("Supplier document / invoice no. (optional)"),
                                            QStringLiteral("grn_supplier_doc_field"), QStringLiteral("description"));
    m_vehicleNo = m_composer->addTextField(QStringLiteral("Delivery vehicle no. (optional)"),
                                           QStringLiteral("grn_vehicle_no_field"), QStringLiteral("local_shipping"));
    // Locations are the catalogue's to maintain: only those who may manage them are offered it.
    if (services.authSession().hasPermission(QStringLiteral("product.manage")))
        m_composer->offerLocationManagement();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(new ScreenTitleBar(QStringLiteral("Receive Stock (GRN)"), this));
    layout->addWidget(m_composer, 1);

    connect(m_composer, &DocumentComposer::partyTapped, this, [this] { detach(pickSupplier()); });
    connect(m_composer, &DocumentComposer::locationChosen, this, [this](const QString& id) {
        m_selectedLocation = id;
        noteChanged();
    });
    connect(m_composer, &DocumentComposer::manageLocationsClicked, this, [this] { detach(manageLocations()); });
    m_composer->locationsView().onRetry([this] { return loadLocations(); });
    // canPost() depends on whether the locations failed to load, so the post button has to be
    // worked out again when that view changes.
    m_composer->locationsView().onShown([this] { showState(); });
    connect(m_composer, &DocumentComposer::addLineClicked, this, [this] { detach(addLine()); });
    connect(m_composer, &DocumentComposer::lineTapped, this, [this](int index) { detach(editLine(index)); });
    // The index counts cards, which showState() builds in the order of m_lines. With three lines,
    // 0 to 2 erase one and 3 erases nothing.
    connect(m_composer, &DocumentComposer::lineDeleted, this, [this](int index) {
        if (index < int(m_lines.size()))
            m_lines.erase(m_lines.begin() + index);
        noteChanged();
    });
    connect(m_composer, &DocumentComposer::postClicked, this, [this] { detach(post()); });
    // textEdited fires for typing but not for setText(), so refill() can fill both fields without
    // counting as a change and giving the kept note a new key.
    connect(m_documentNo, &QLineEdit::textEdited, this, &GrnScreen::noteChanged);
    connect(m_vehicleNo, &QLineEdit::textEdited, this, &GrnScreen::noteChanged);
    // A note posted from a screen since closed may still be under way.
    connect(&services.authSession().pendingWrites(), &PendingWrites::changed, this, &GrnScreen::pendingChanged);

    // Refilling comes before the first showState(), so the screen opens with the kept note already
    // in place, and before the locations load, which takes the kept location into account.
    if (const std::optional<GrnDocument> kept = pendingPost(false).kept()) {
        refill(*kept);
        // True just when the kept note is still on its way; a note whose post has already failed
        // is simply offered again.
        m_awaitingKept = isPosting();
    }
    showState();
    detach(loadLocations());
}

bool GrnScreen::isLoadingLocations() const
{
    return m_composer->locationsView().isLoading();
}

bool GrnScreen::isPosting() const
{
    // m_posting covers this screen's own request. The two entries cover a plain or an override
    // post begun by a screen since closed, which this one must not send a second time.
    return m_posting || pendingPost(false).inFlight() || pendingPost(true).inFlight();
}

bool GrnScreen::canPost() const
{
    return m_supplier && m_selectedLocation && !m_composer->locationsView().errorText() && !m_lines.empty() && !isPosting();
}

// The two names keep the plain post and the override apart, so sending one does not reuse the key
// of the other, though both carry the same document.
PendingWrite<GrnDocument> GrnScreen::pendingPost(bool overrideTare) const
{
    return m_services.authSession().pendingWrites().entry<GrnDocument>(overrideTare ? QStringLiteral("grn override")
                                                                                    : QStringLiteral("grn"));
}

// Missing choices become empty ids here, because noteChanged() may need the document of a
// half-filled note. submitPost() refuses such a note before it composes one to send.
GRNPost GrnScreen::composedPost() const
{
    GRNPost note;
    note.supplierId = m_supplier ? m_supplier->id : QString();
    note.locationId = m_selectedLocation.value_or(QString());
    note.lines = m_lines;
    note.supplierDocumentNo = m_documentNo->text().trimmed();
    note.vehicleNo = m_vehicleNo->text().trimmed();
    return note;
}

// The order of the two texts, document number and then vehicle, is the order refill() reads them
// back in; change both together. The JSON is made without the override fields, so adding a reason
// does not make it a different note.
GrnDocument GrnScreen::document() const
{
    const GRNPost note = composedPost();
    return GrnDocument{m_supplier, m_selectedLocation, m_lines, {note.supplierDocumentNo, note.vehicleNo},
                       note.toJson()};
}

void GrnScreen::refill(const GrnDocument& kept)
{
    m_supplier = kept.party;
    m_selectedLocation = kept.locationId;
    m_lines = kept.lines;
    m_documentNo->setText(kept.texts.value(0));
    m_vehicleNo->setText(kept.texts.value(1));
}

void GrnScreen::noteChanged()
{
    // A changed note is another note: it goes under a new key, and the override's key goes.
    PendingWrite<GrnDocument> kept = pendingPost(false);
    // A note in flight keeps its key, since the request already carries it. With nothing kept
    // there is no key to renew, and the next send() deals with it.
    if (kept.kept() && !kept.inFlight())
        kept.keyFor(document());
    pendingPost(true).drop();
    showState();
}

void GrnScreen::pendingChanged()
{
    // Acts once, when the post this screen was waiting for ends. An entry that is gone means the
    // note was booked, so the fields are cleared; one still kept means it was not, and they stay
    // for another try.
    if (m_awaitingKept && !isPosting()) {
        m_awaitingKept = false;
        // Posted from the screen that sent it: what this one was refilled with is booked.
        if (!pendingPost(false).kept())
            clearForNextNote();
    }
    showState();
}

QCoro::Task<> GrnScreen::loadLocations()
{
    LoadView& view = m_composer->locationsView();
    co_await loadReceivingLocations(view, m_services.apiClient(), [this](std::vector<LocationInfo> locations) {
        m_locations = std::move(locations);
        // The selection is settled against the new list before both are shown, so the composer
        // gets a matching pair.
        m_selectedLocation = locationAfterLoad(m_locations, m_selectedLocation);
        m_composer->showLocations(m_locations, m_selectedLocation);
    });
}

QCoro::Task<> GrnScreen::manageLocations()
{
    // The screen may be closed while the locations page is on top, so the pointer is tested before
    // its members are used again.
    QPointer<GrnScreen> self(this);
    co_await Navigator::pushOnRoot(m_services.routes().locations());
    if (Navigator::stillOpen(self))
        co_await loadLocations();
}

QCoro::Task<> GrnScreen::pickSupplier()
{
    const std::optional<SupplierSummary> chosen =
        co_await Navigator::pushForFrom<SupplierSummary>(this, new SupplierPickerScreen(m_services));
    // Leaving the picker without a choice keeps the former supplier, and a kept note keeps its
    // key.
    if (!chosen)
        co_return;
    m_supplier = chosen;
    noteChanged();
}

QCoro::Task<> GrnScreen::addLine()
{
    const QPointer<QWidget> self(this);
    QCoro::Task<bool> adding = appendNewLine<GrnLineFormScreen>(&m_services, self, &m_lines);
    // A form left without a result changes no line, so noteChanged() is skipped and a kept note
    // can be sent again under the same key. editLine() follows the same rule.
    if (co_await std::move(adding))
        noteChanged();
}

QCoro::Task<> GrnScreen::editLine(int index)
{
    const QPointer<QWidget> self(this);
    QCoro::Task<bool> changing = replaceLine<GrnLineFormScreen>(self, &m_lines, index);
    if (co_await std::move(changing))
        noteChanged();
}

QCoro::Task<> GrnScreen::submitPost(bool overrideTare, std::optional<QString> overrideReason)
{
    // An override skips canPost(), so a failed locations load does not stop it, but supplier,
    // location and at least one line are required either way.
    if (!m_supplier || !m_selectedLocation || m_lines.empty() || (!overrideTare && !canPost()))
        co_return;
    QPointer<GrnScreen> self(this);
    // The key follows the note, whatever reason goes with an override.
    std::optional<PendingSend> sending = pendingPost(overrideTare).send(document());
    // No send was granted for this entry, so nothing goes out and the note stays as it is.
    if (!sending)
        co_return;
    // Fetched before the await, so that it can be dropped afterwards without going through a
    // screen that may be gone.
    PendingWrite<GrnDocument> otherPost = pendingPost(!overrideTare);
    GRNPost note = composedPost();
    note.overrideTare = overrideTare;
    note.overrideTareReason = std::move(overrideReason);
    m_error.reset();

    // The key is read here, before the send itself is moved into the options below; the other
    // order would read a moved-from value.
    QCoro::Task<PostGRNResult> request = ProcurementApi(m_services.apiClient()).postGRN(std::move(note), sending->key());
    WriteOptions<PostGRNResult> options;
    // A tare conflict asks for an override; the screen shows every refusal itself.
    options.refusal = RefusalShown::byScreen;
    options.sending.emplace(std::move(*sending));
    options.busy = &m_posting;
    options.showBusy = [this] { showState(); };
    const SentWrite<PostGRNResult> sent = co_await runWrite(this, std::move(request), std::move(options));
    // Booked: neither the note's key nor its override's serves another note.
    if (sent.taken())
        otherPost.drop();
    // The drop above must happen even when the screen has closed; everything below needs the
    // screen.
    if (!Navigator::stillOpen(self))
        co_return;

    if (sent.taken()) {
        // A write can count as taken without a readable reply; the message then leaves out the
        // number.
        const QString message = sent.reply ? QStringLiteral("GRN ") + sent.reply->grnNumber +
                                                 QStringLiteral(" was posted successfully.")
                                           : QStringLiteral("The GRN was posted successfully.");
        co_await showDocumentPosted(this, QStringLiteral("grn_posted"), QStringLiteral("GRN Posted"), message);
        if (Navigator::stillOpen(self))
            clearForNextNote();
        co_return;
    }
    // Reached when the write was not taken, and relies on a refusal being present in that case.
    const ApiError refused = *sent.refusal;
    // Both the code and the wording must match, as other conflicts share the code and cannot be
    // cured by a reason. An override refused in the same way asks again.
    if (refused.code() == QStringLiteral("CONFLICT") && refused.message().contains(tareConflictText)) {
        const std::optional<QString> reason = co_await askTareOverride(this, refused.message());
        // A cancelled dialog or an empty reason sends nothing; the lines and fields remain for the
        // person to correct.
        if (reason && !reason->isEmpty() && Navigator::stillOpen(self))
            co_await submitPost(true, reason);
        co_return;
    }
    showMessageBar(refused.message());
}

// m_selectedLocation is left alone, so the next delivery goes to the same place unless it is
// changed.
void GrnScreen::clearForNextNote()
{
    m_lines.clear();
    m_supplier.reset();
    m_documentNo->clear();
    m_vehicleNo->clear();
    showState();
}

// Redraws everything from the members, so callers change the members first and then call this. It
// sends nothing and changes no note data.
void GrnScreen::showState()
{
    m_composer->setError(m_error);
    m_composer->setParty(m_supplier ? std::optional<ComposedLine>(ComposedLine{m_supplier->name,
                                                                                m_supplier->supplierCode})
                                    : std::nullopt);
    m_composer->showLocations(m_locations, m_selectedLocation);
    // One card per line, in order, because taps and deletions come back as card indexes. A
    // quantity of 12.5 in batch B1 reads "Batch B1 · Qty 12.50", followed by the unit cost.
    std::vector<ComposedLine> cards;
    for (const GRNLineDraft& line : m_lines)
        cards.push_back({line.product.name, QStringLiteral("Batch ") + line.batchCode + QStringLiteral(" · Qty ") +
                                                line.receivedQty.toFixed(2) + QStringLiteral(" · ") +
                                                money(line.unitCost) + QStringLiteral("/unit")});
    m_composer->setLines(cards);
    m_composer->setPostState(canPost(), isPosting());
    // Gives "0 lines", "1 line", "2 lines"; the same text serves as the accessible name.
    const QString count =
        QString::number(m_lines.size()) + (m_lines.size() == 1 ? QStringLiteral(" line") : QStringLiteral(" lines"));
    m_lineCount->setText(count);
    m_lineCount->setAccessibleName(count);
}

}  // namespace trovel
