/*
 * Lays out a page for finding one customer: a title bar, a coloured band, a search strip and the
 * result list. The list drives the work: it takes the text of m_field, gets records through
 * fetchCustomers and has makeRow turn each into a widget. A row's chosen signal leads to choose,
 * which closes the page with that customer.
 */
#include "shared/customers/customer_picker_screen.h"

#include "core/async/detach.h"
#include "core/services/app_services.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_theme.h"
#include "core/ui/first_show.h"
#include "core/ui/navigator.h"
#include "core/widgets/app_decorations.h"
#include "core/widgets/card_frame.h"
#include "core/widgets/icon_font.h"
#include "core/widgets/screen_title_bar.h"
#include "core/widgets/search_field.h"
#include "core/widgets/styled_label.h"
#include "shared/customers/customer_api.h"
#include "shared/customers/customer_result_row.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace trovel {

namespace {


QWidget* directoryBand(QWidget* parent)
{
    BoxDecoration look;
    look.gradient = diagonalGradient(AppColors::secondary, AppColors::gradientBlue);
    look.border.width = 0;
    auto* band = new CardFrame(parent, look);
    band->setObjectName(QStringLiteral("customer_directory_band"));

    auto* icon = new QLabel(band);
    icon->setPixmap(IconFont::icon(QStringLiteral("people"), AppColors::onSecondary, 36).pixmap(36, 36));
    auto* texts = new QVBoxLayout;
    texts->setSpacing(4);
    texts->addWidget(
        styledLabel(QStringLiteral("Farmer / Buyer Directory"), 18, QFont::Bold, AppColors::onSecondary, band));
    texts->addWidget(styledLabel(QStringLiteral("Search registered credit buyers by name, phone or code"), 13,
                                 QFont::Normal, AppColors::onSecondary, band));

    auto* layout = new QHBoxLayout(band);
    layout->setContentsMargins(20, 18, 20, 18);
    layout->setSpacing(16);
    layout->addWidget(icon);
    layout->addLayout(texts, 1);
    return band;
}

}  // namespace

CustomerPickerScreen::CustomerPickerScreen(AppServices& services, QWidget* parent)
    : QWidget(parent), m_api(services.apiClient())
{
    AppTheme::fillBackground(this);

    auto* strip = new QWidget(this);
    strip->setObjectName(QStringLiteral("customer_search_strip"));
    strip->setAutoFillBackground(true);
    QPalette white = strip->palette();
    // The automatic background fill paints with the Window role, so this is the colour to change
    // for the strip.
    white.setColor(QPalette::Window, AppColors::surface);
    strip->setPalette(white);
    // Made before the list, which takes the field as an argument.
    m_field = new SearchField(QStringLiteral("customer_search_field"), QStringLiteral("Search by farmer name, code, or mobile"),
                              strip, QStringLiteral("customer_search_clear"));
    auto* stripLayout = new QVBoxLayout(strip);
    stripLayout->setContentsMargins(16, 12, 16, 12);
    stripLayout->addWidget(m_field);

    SearchResultsLook look;
    look.namePrefix = QStringLiteral("customer_search");
    look.accent = AppColors::primary;
    look.track = AppColors::primaryContainer;
    look.errorTopMargin = 12;
    look.rowMargins = QMargins(16, 12, 16, 12);
    look.emptyIcon = QStringLiteral("person_search");
    look.emptyText = QStringLiteral("No customers found");
    // Both callbacks capture this. The list is a child of this screen, so it does not outlive the
    // object they call.
    m_list = new SearchedList<CustomerSummary>(
        this, m_field, look, searchDelayMs, [this](QString query) { return fetchCustomers(std::move(query)); },
        [this](const CustomerSummary& customer, QWidget* parent) { return makeRow(customer, parent); });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(new ScreenTitleBar(QStringLiteral("Select Customer"), this));
    layout->addWidget(directoryBand(this));
    layout->addWidget(strip);
    layout->addWidget(m_list, 1);

    // Focus given to the screen as a whole goes on to the search field, so typing can start at
    // once.
    setFocusProxy(m_field);
    focusOnFirstShow(this, m_field);
    // A constructor cannot await, so the first search is started detached. It comes last, when the
    // field, the list and the layout are all in place.
    detach(m_list->search());
}

// The query is taken by value because the coroutine may still need it after the caller's string is
// gone. The temporary CustomerApi lives until the awaited search has finished, as both belong to
// one full expression.
QCoro::Task<std::vector<CustomerSummary>> CustomerPickerScreen::fetchCustomers(QString query)
{
    co_return co_await CustomerApi(m_api).search(query);
}

QWidget* CustomerPickerScreen::makeRow(const CustomerSummary& customer, QWidget* parent)
{
    auto* row = new CustomerResultRow(customer, parent);
    connect(row, &CustomerResultRow::chosen, this, &CustomerPickerScreen::choose);
    return row;
}

void CustomerPickerScreen::choose(const CustomerSummary& customer)
{
    // The reference points at data held by the row, and the row goes away with this screen. The
    // QVariant holds a copy, so the result outlasts both.
    Navigator::popFrom(this, QVariant::fromValue(customer));
}

}  // namespace trovel
