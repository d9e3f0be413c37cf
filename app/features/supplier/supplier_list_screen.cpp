/*
 * Puts together the supplier directory from a search field, a SearchedList, a count chip and an
 * add button. The list drives the reading: it calls fetchSuppliers for the rows, makeCard for each
 * row's widget and the onShown callback, which updates the chip. Adding runs through askThenWrite
 * with a pending write held by the session, and a successful add reloads the list. The constructor
 * wires all of this before it starts the first search.
 */
#include "features/supplier/supplier_list_screen.h"

#include "core/async/detach.h"
#include "core/services/app_services.h"
#include "core/session/auth_session.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_theme.h"
#include "core/ui/disable_while_in_flight.h"
#include "core/ui/navigator.h"
#include "core/ui/write_step.h"
#include "core/widgets/card_frame.h"
#include "core/widgets/chip_label.h"
#include "core/widgets/floating_action_button.h"
#include "core/widgets/icon_font.h"
#include "core/widgets/screen_title_bar.h"
#include "core/widgets/search_field.h"
#include "core/widgets/styled_label.h"
#include "features/supplier/supplier_card.h"
#include "features/supplier/supplier_detail_screen.h"
#include "features/supplier/supplier_form_dialog.h"
#include "shared/suppliers/supplier_api.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace trovel {

namespace {

const QString addPermission = QStringLiteral("supplier.manage");
const QColor bandFrom = QColor::fromRgba(0xFFD97706);
const QColor bandTo = QColor::fromRgba(0xFFEA580C);

// Hands the count chip back through countChip so that the screen can update it later. The band
// owns the chip, so the pointer is valid only as long as the band lives.
QWidget* directoryBand(QLabel*& countChip, QWidget* parent)
{
    BoxDecoration look;
    look.gradient = diagonalGradient(bandFrom, bandTo);
    look.border.width = 0;
    look.radius = 16;
    auto* band = new CardFrame(parent, look);
    band->setObjectName(QStringLiteral("supplier_directory_band"));

    auto* icon = new QLabel(band);
    icon->setPixmap(IconFont::icon(QStringLiteral("local_shipping"), Qt::white, 36).pixmap(36, 36));
    auto* texts = new QVBoxLayout;
    texts->setSpacing(4);
    texts->addWidget(styledLabel(QStringLiteral("Supplier Directory"), 18, QFont::Bold, Qt::white, band));
    texts->addWidget(
        styledLabel(QStringLiteral("Vendors, feed mills & procurement payables"), 13, QFont::Normal, Qt::white, band));
    // White at 56 of 255, about 22 percent opaque, lets the gradient show through the chip.
    auto* chip = new ChipLabel(QColor(255, 255, 255, 56), Qt::white, band);
    chip->setObjectName(QStringLiteral("supplier_count_chip"));
    countChip = chip;

    auto* layout = new QHBoxLayout(band);
    layout->setContentsMargins(20, 18, 20, 18);
    layout->setSpacing(16);
    layout->addWidget(icon);
    layout->addLayout(texts, 1);
    layout->addWidget(chip, 0, Qt::AlignVCenter);
    return band;
}

}  // namespace

// The entry comes from the session under a fixed name, not from the screen, so the draft and its
// key do not depend on this widget's lifetime. Another name would be another entry, and a kept
// draft would not be found under it.
SupplierListScreen::SupplierListScreen(AppServices& services, QWidget* parent)
    : QWidget(parent)
    , m_services(services)
    , m_create(services.authSession().pendingWrites().entry<SupplierFields>(QStringLiteral("supplier create")))
{
    AppTheme::fillBackground(this);

    m_field = new SearchField(QStringLiteral("supplier_search_field"),
                              QStringLiteral("Search supplier by name, code, mobile, or GSTIN"), this);

    SearchResultsLook look;
    look.namePrefix = QStringLiteral("supplier");
    look.accent = AppColors::pending;
    look.track = AppColors::pendingLight;
    look.errorTopMargin = 0;
    // The bottom margin is far larger than the top one because the add button floats over the
    // list: the last card can be scrolled clear of it.
    look.rowMargins = QMargins(16, 12, 16, 96);
    look.emptyIcon = QStringLiteral("local_shipping");
    look.emptyText = QStringLiteral("No suppliers found");
    m_list = new SearchedList<SupplierSummary>(
        this, m_field, look, searchDelayMs, [this](QString query) { return fetchSuppliers(std::move(query)); },
        [this](const SupplierSummary& supplier, QWidget* parent) { return makeCard(supplier, parent); });

    auto* top = new QVBoxLayout;
    top->setContentsMargins(16, 16, 16, 12);
    top->setSpacing(12);
    top->addWidget(directoryBand(m_countChip, this));
    top->addWidget(m_field);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(new ScreenTitleBar(QStringLiteral("Feed Suppliers & Mills"), this));
    layout->addLayout(top);
    layout->addWidget(m_list, 1);

    // The button is a child of the screen but is in no layout. It is created after the other
    // children, so it is stacked above them.
    m_add = new FloatingActionButton(QStringLiteral("add"), QStringLiteral("Add Supplier"), this);
    m_add->setObjectName(QStringLiteral("add_supplier_fab"));
    connect(m_add, &QPushButton::clicked, this, [this] { detach(addSupplier()); });
    // Tied to the pending write and not to the click, so a second create cannot be started from
    // here while one is under way.
    disableWhileInFlight(m_add, m_create);
    // The signal tells only of later changes, so showPermissions is also called once directly to
    // set the first state.
    connect(&m_services.authSession(), &AuthSession::changed, this, &SupplierListScreen::showPermissions);
    showPermissions();

    // Registered before the first search is started below, so that its result reaches the chip
    // too.
    m_list->onShown([this] {
        m_countChip->setText(QString::number(m_list->records().size()) + QStringLiteral(" active"));
        // A failed search shows no rows: no count stands for them.
        m_countChip->setVisible(!m_list->records().empty() || !m_list->errorText());
    });
    m_countChip->setText(QStringLiteral("0 active"));
    setFocusProxy(m_field);
    // A constructor cannot await, so the search is detached and finishes later, once the event
    // loop runs.
    detach(m_list->search());
}

// Governs only whether the button can be seen. It is read anew at each session change, so a
// permission gained or lost shows without reopening the screen.
void SupplierListScreen::showPermissions()
{
    m_add->setVisible(m_services.authSession().hasPermission(addPermission));
}

// The query is taken by value so that it lives in the coroutine's frame during the request. The
// temporary SupplierApi lasts until the awaited expression is complete.
QCoro::Task<std::vector<SupplierSummary>> SupplierListScreen::fetchSuppliers(QString query)
{
    co_return co_await SupplierApi(m_services.apiClient()).search(query);
}

// askThenWrite gets three steps: ask opens the form with the kept draft, post sends the fields
// with their key, and options gives the success message and the reload. The lambdas are locals of
// this coroutine, so they stay alive until the awaited write has ended.
QCoro::Task<> SupplierListScreen::addSupplier()
{
    // The write alone: the list shows nothing of the new record.
    const auto ask = [this](std::optional<SupplierFields> kept) { return askSupplierForm(this, std::nullopt, kept); };
    const auto post = [this](SupplierFields supplier, QString key) {
        return postSupplier(std::move(supplier), std::move(key));
    };
    const auto options = [this](const SupplierFields& supplier) {
        return WriteOptions<QString>{.done = supplier.name + QStringLiteral(" added to supplier directory"),
                                     .reload = [this] { return m_list->reload(); }};
    };
    co_await askThenWrite(this, m_create, ask, post, options);
}

QCoro::Task<QString> SupplierListScreen::postSupplier(SupplierFields supplier, QString key)
{
    co_return co_await SupplierApi(m_services.apiClient()).postSupplier(supplier, key);
}

QWidget* SupplierListScreen::makeCard(const SupplierSummary& supplier, QWidget* parent)
{
    auto* card = new SupplierCard(supplier, parent);
    // The id is copied into the lambda because supplier is a reference to a record that a later
    // search may replace. Only the id is passed on: the detail screen reads the supplier itself.
    connect(card, &SupplierCard::tapped, this, [this, id = supplier.id] {
        detach(Navigator::pushOnRoot(new SupplierDetailScreen(m_services, id)));
    });
    return card;
}

}  // namespace trovel
