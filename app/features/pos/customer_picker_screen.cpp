/*
 * Lets the user search customers while typing and hands the chosen one back through the navigator.
 * An edit restarts a delay timer, and when it fires search() asks the customer API and stores the
 * reply, from which the rows are rebuilt. The search state calls applyState() to bring the panel
 * and the clear button in line with it. Choosing a row closes the screen with that customer as its
 * result.
 */
#include "features/pos/customer_picker_screen.h"

#include "core/async/detach.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_theme.h"
#include "core/ui/first_show_focus.h"
#include "core/ui/navigator.h"
#include "core/ui/route_timer.h"
#include "core/widgets/app_decorations.h"
#include "core/widgets/card_frame.h"
#include "core/widgets/icon_font.h"
#include "core/widgets/screen_title_bar.h"
#include "core/widgets/search_result_rows.h"
#include "core/widgets/search_results_panel.h"
#include "core/widgets/styled_label.h"
#include "features/customers/customer_api.h"
#include "features/pos/customer_result_row.h"
#include "root/app_services.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QVBoxLayout>

namespace trovel {

namespace {


// Builds the fixed heading above the search field; the band and its labels belong to the parent's
// widget tree, so the caller only has to place it.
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

// The callback given to m_search uses m_clear, m_field and m_results, so no search may begin
// before all three exist; the first one is therefore the constructor's last step.
CustomerPickerScreen::CustomerPickerScreen(AppServices& services, QWidget* parent)
    : QWidget(parent), m_api(services.apiClient()), m_search(this, [this] { applyState(); }), m_delay(new QTimer(this))
{
    AppTheme::fillBackground(this);

    // The text is read when the timer fires, not when it was edited: typing "ra" and then "ram"
    // within searchDelayMs gives one search, for "ram".
    runWhileOpen(m_delay, this, searchDelayMs, [this] { detach(search(m_field->text())); });

    auto* strip = new QWidget(this);
    strip->setObjectName(QStringLiteral("customer_search_strip"));
    // A child widget does not paint its own background by default, so without this the Window
    // colour set below would not show.
    strip->setAutoFillBackground(true);
    QPalette white = strip->palette();
    white.setColor(QPalette::Window, AppColors::surface);
    strip->setPalette(white);
    m_field = new QLineEdit(strip);
    m_field->setObjectName(QStringLiteral("customer_search_field"));
    m_field->setPlaceholderText(QStringLiteral("Search by farmer name, code, or mobile"));
    m_field->addAction(IconFont::icon(QStringLiteral("search"), AppColors::primary, 20), QLineEdit::LeadingPosition);
    m_clear = m_field->addAction(IconFont::icon(QStringLiteral("clear"), AppColors::secondaryText, 20),
                                 QLineEdit::TrailingPosition);
    m_clear->setObjectName(QStringLiteral("customer_search_clear"));
    m_clear->setToolTip(QStringLiteral("Clear"));
    m_clear->setVisible(false);
    // Clearing the field emits textChanged, so it takes the same path as typing and leads to a
    // delayed search with an empty query.
    connect(m_clear, &QAction::triggered, m_field, &QLineEdit::clear);
    connect(m_field, &QLineEdit::textChanged, this, &CustomerPickerScreen::onQueryEdited);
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
    m_results = new SearchResultsPanel(look, this);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(new ScreenTitleBar(QStringLiteral("Select Customer"), this));
    layout->addWidget(directoryBand(this));
    layout->addWidget(strip);
    layout->addWidget(m_results, 1);

    applyState();
    setFocusProxy(m_field);
    focusOnFirstShow(this, m_field);
    // The first search goes out at once with an empty query, without waiting for an edit or the
    // timer.
    detach(search(QString()));
}

void CustomerPickerScreen::onQueryEdited(const QString& text)
{
    // Set here as well as in applyState(), so that the button follows the text at once and does
    // not wait for the delayed search.
    m_clear->setVisible(!text.isEmpty());
    // Starting a running QTimer restarts it, so each edit puts the search off by the full delay
    // again.
    m_delay->start();
}

QCoro::Task<> CustomerPickerScreen::search(QString query)
{
    // A new search does not wait for the one before, so several can be under way; this number
    // tells settle() which of them a reply belongs to.
    const quint64 request = m_search.begin();
    // The temporary CustomerApi lives until the whole co_await expression ends, so it is still
    // there when the reply arrives.
    co_await m_search.settle(request, CustomerApi(m_api).search(query), [this](std::vector<CustomerSummary> found) {
        m_customers = std::move(found);
        rebuildRows();
    });
}

void CustomerPickerScreen::applyState()
{
    m_clear->setVisible(!m_field->text().isEmpty());
    // Beginning a search does not empty m_customers, so after a search that found five customers
    // the next one is shown as loading with rows still present.
    m_results->showState(m_search.isLoading(), m_search.errorText(), !m_customers.empty());
}

void CustomerPickerScreen::rebuildRows()
{
    showRowsFor(m_results, m_customers, [this](const CustomerSummary& customer, QWidget* parent) {
        auto* row = new CustomerResultRow(customer, parent);
        // Qt drops this connection when the row is deleted, so rebuilding the rows leaves no old
        // connections to choose().
        connect(row, &CustomerResultRow::chosen, this, &CustomerPickerScreen::choose);
        return row;
    });
}

void CustomerPickerScreen::choose(const CustomerSummary& customer)
{
    // The QVariant holds its own copy, so the result does not depend on the row or this screen;
    // the opener must read it back as a CustomerSummary.
    Navigator::popFrom(this, QVariant::fromValue(customer));
}

}  // namespace trovel
