/*
 * Shows the financial years in a card with a drop-down and, below it, the numbering series of the
 * chosen year, and sends the changes made to either. loadYears fills m_years, picks a first choice
 * if there is none, redraws and then loads that year's series. m_selectedId is the state the rest
 * follows: each change to it must be followed by forgetSeriesOfOtherYears and showYears, or the
 * card and the series would tell of different years. Writes end in a reload: of the years after
 * opening or closing one, of the series after adding, seeding or switching.
 */
#include "features/docseries/doc_series_screen.h"

#include "core/api/api_client.h"
#include "core/async/detach.h"
#include "core/format/date_format.h"
#include "core/ids/uuid.h"
#include "core/services/app_services.h"
#include "core/session/auth_session.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_theme.h"
#include "core/ui/dialogs.h"
#include "core/ui/disable_while_in_flight.h"
#include "core/ui/navigator.h"
#include "core/ui/write_step.h"
#include "core/widgets/card_frame.h"
#include "core/widgets/centred_scroll_page.h"
#include "core/widgets/drop_down.h"
#include "core/widgets/floating_action_button.h"
#include "core/widgets/icon_font.h"
#include "core/widgets/screen_title_bar.h"
#include "core/widgets/styled_label.h"
#include "features/docseries/doc_series_api.h"
#include "features/docseries/series_section.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace trovel {

namespace {

constexpr int columnWidth = 820;

// fromRgba reads the number as alpha, red, green, blue: 0xFF7C3AED is opaque with red 7C, green 3A
// and blue ED.
const QColor bandFrom = QColor::fromRgba(0xFF7C3AED);
const QColor bandTo = QColor::fromRgba(0xFF6D28D9);

// The key is both the object name and the "#" selector of the style, so the rule reaches this
// label alone. The colours go in as name(), which is #rrggbb, so any alpha in them is lost.
QLabel* pill(const QString& text, const char* key, const QColor& colour, const QColor& fill, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    // The text holds a status sent by the server; without this a QLabel would guess the format and
    // could render it as markup.
    label->setTextFormat(Qt::PlainText);
    label->setObjectName(QLatin1String(key));
    label->setStyleSheet(QStringLiteral("#%1 { background: %2; color: %3; border-radius: 10px; padding: 3px 10px; "
                                        "font-weight: 700; font-size: 12px; }")
                             .arg(QLatin1String(key), fill.name(), colour.name()));
    return label;
}

QWidget* purpleBand(QWidget* parent)
{
    CardOptions look;
    look.gradient = diagonalGradient(bandFrom, bandTo);
    look.border = BorderSide{Qt::transparent, 0};
    auto* band = new CardFrame(parent, AppDecorations::card(look));
    auto* icon = new QLabel(band);
    icon->setPixmap(IconFont::icon(QStringLiteral("account_balance_wallet"), AppColors::onPrimary, 32).pixmap(32, 32));
    auto* texts = new QVBoxLayout;
    texts->setSpacing(4);
    texts->addWidget(
        styledLabel(QStringLiteral("Fiscal Year & Document Series"), 18, QFont::Bold, AppColors::onPrimary, band));
    texts->addWidget(styledLabel(QStringLiteral("Configure financial cycles, numbering schemes & auto-prefixes"), 13,
                                 QFont::Normal, AppColors::onPrimary, band));
    auto* row = new QHBoxLayout(band);
    row->setContentsMargins(20, 18, 20, 18);
    row->setSpacing(16);
    row->addWidget(icon);
    // The stretch gives the texts the width left over, while the icon keeps its own.
    row->addLayout(texts, 1);
    return band;
}

}  // namespace

// The order of the steps matters: buildContent sets m_column and m_section, which the second retry
// handler, showAddEnabled and showYears use, so it must run before them. The entry for a new year
// comes from the session's pending writes, not from this screen.
DocSeriesScreen::DocSeriesScreen(AppServices& services, QWidget* parent)
    : QWidget(parent)
    , m_services(services)
    , m_newYear(services.authSession().pendingWrites().entry<NewYearResult>(QStringLiteral("financial year")))
{
    AppTheme::fillBackground(this);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(new ScreenTitleBar(QStringLiteral("Financial Years & Document Series"), this));
    LoadViewParts parts;
    parts.failureKey = QStringLiteral("financial_years_error");
    parts.content = buildContent();
    parts.failureMargins = QMargins(24, 24, 24, 24);
    m_yearView = new LoadView(this, parts, this);
    m_yearView->onRetry([this] { return loadYears(); });
    // The choice is read when Retry is pressed, not now. With no year chosen any text differs from
    // the empty optional, so reloadSeriesOf sends nothing.
    m_section->view()->onRetry([this] { return reloadSeriesOf(m_selectedId.value_or(QString())); });
    connect(&services.authSession().pendingWrites(), &PendingWrites::changed, this, &DocSeriesScreen::showAddEnabled);
    layout->addWidget(m_yearView, 1);

    m_fab = new FloatingActionButton(QStringLiteral("calendar_month"), QStringLiteral("New Year"), this);
    m_fab->setObjectName(QStringLiteral("new_financial_year_fab"));
    connect(m_fab, &QPushButton::clicked, this, [this] { detach(openNewYear()); });
    disableWhileInFlight(m_fab, m_newYear);

    // Draws the card once with no years, which also hides the series section, so the page is
    // complete before the first reply.
    showYears();
    detach(loadYears());
}

// The pointer leads into m_years and is stale once loadYears replaces the list, so copy what is
// needed before a co_await. It is null without a choice, and also when the chosen id is not in the
// list.
const FinancialYear* DocSeriesScreen::selectedYear() const
{
    if (!m_selectedId)
        return nullptr;
    for (const FinancialYear& year : m_years) {
        if (year.id == *m_selectedId)
            return &year;
    }
    return nullptr;
}

QCoro::Task<> DocSeriesScreen::loadYears()
{
    QPointer<DocSeriesScreen> self(this);
    const bool loaded = co_await m_yearView->load(DocSeriesApi(m_services.apiClient()).listFinancialYears(),
                                                  [this](std::vector<FinancialYear> years) {
                                                      m_years = std::move(years);
                                                      // An earlier choice is kept even when the new list
                                                      // lacks it; selectedYear is then null and the
                                                      // section is hidden.
                                                      if (!m_selectedId && !m_years.empty())
                                                          m_selectedId = m_years.front().id;
                                                      // openNewYear may have changed the choice before
                                                      // this reload, so the series of the year before it
                                                      // go before the page is redrawn.
                                                      forgetSeriesOfOtherYears();
                                                      showYears();
                                                  });
    // The screen may be gone after the wait, so stillOpen is asked before selectedYear reads any
    // member. An id that is not in the list gets no request for its series.
    if (loaded && Navigator::stillOpen(self) && selectedYear())
        co_await loadSeries(*m_selectedId);
}

QCoro::Task<> DocSeriesScreen::loadSeries(QString yearId)
{
    // Only the latest load counts, and only for the year still chosen.
    QCoro::Task<bool> loading = m_section->view()->load(DocSeriesApi(m_services.apiClient()).listDocumentSeries(yearId),
                                                        [this, yearId](std::vector<DocumentSeries> series) {
                                                            m_series = std::move(series);
                                                            m_seriesYearId = yearId;
                                                            // If B was chosen while A's reply was on its way,
                                                            // m_series is now marked as A's, so this call
                                                            // empties it and the section shows no rows of A
                                                            // under B.
                                                            forgetSeriesOfOtherYears();
                                                            m_section->showSeries(m_series);
                                                        });
    co_await std::move(loading);
}

// The writes pass the year they were sent for, not the present choice. A series added to A that is
// answered while B is chosen reloads nothing; going back to A loads its series anew through
// selectYear.
QCoro::Task<> DocSeriesScreen::reloadSeriesOf(QString yearId)
{
    // The series of a year no longer chosen are not on view, so they need no reload.
    if (yearId == m_selectedId)
        co_await loadSeries(yearId);
}

void DocSeriesScreen::selectYear(const QString& yearId)
{
    if (yearId == m_selectedId)
        return;
    // The choice is set first, since the three calls below compare with it or draw from it.
    m_selectedId = yearId;
    forgetSeriesOfOtherYears();
    showYears();
    // loadSeries takes the id by value, so the coroutine keeps its own copy after the reference
    // given here has ended.
    detach(loadSeries(yearId));
}

void DocSeriesScreen::forgetSeriesOfOtherYears()
{
    // The series of a year left are never shown, nor switched, under another.
    if (m_seriesYearId == m_selectedId)
        return;
    // m_seriesYearId stays as it was. Going from A to B and straight back to A therefore finds the
    // ids equal and the list empty, until the new load for A fills it.
    m_series.clear();
    m_section->showSeries(m_series);
}

bool DocSeriesScreen::isLoadingSeries() const
{
    return m_section->view()->isLoading();
}

// A failure of the years hides one of the series; with neither, the empty optional of the series
// view is returned.
const std::optional<QString>& DocSeriesScreen::error() const
{
    return m_yearView->errorText() ? m_yearView->errorText() : m_section->view()->errorText();
}

QCoro::Task<> DocSeriesScreen::openNewYear()
{
    QPointer<DocSeriesScreen> self(this);
    // askThenWrite gets its steps as functions: ask opens the form, filled from a kept draft if
    // there is one, post sends the answer under the key it is handed, and options words the
    // message from the same answer.
    const auto ask = [this](std::optional<NewYearResult> kept) { return askForm(new NewFinancialYearDialog(this, kept)); };
    const auto post = [this](const NewYearResult& year, QString key) {
        return DocSeriesApi(m_services.apiClient()).createFinancialYear(year.label, year.startDate, year.endDate, key);
    };
    const auto options = [](const NewYearResult& year) {
        return WriteOptions<QString>{.done = QStringLiteral("Financial year ") + year.label +
                                             QStringLiteral(" opened. Any prior open year was closed.")};
    };
    const std::optional<SentWrite<QString>> sent = co_await askThenWrite(this, m_newYear, ask, post, options);
    // Nothing sent, a write not taken or a screen no longer open ends here, before m_selectedId is
    // touched.
    if (!sent || !sent->taken() || !Navigator::stillOpen(self))
        co_return;
    // The new year is chosen for the reload; without its id, the choice stays.
    if (sent->reply)
        m_selectedId = *sent->reply;
    // The whole list is read again, because the status of an earlier year may have changed too.
    // This also loads the series of the new choice.
    co_await loadYears();
}

QCoro::Task<> DocSeriesScreen::closeSelectedYear()
{
    const FinancialYear* year = selectedYear();
    if (!year)
        co_return;
    QPointer<DocSeriesScreen> self(this);
    // The id is copied before the question is asked: a reload during the wait may replace m_years
    // and leave the pointer dangling. The close then goes to the year asked about, even if another
    // has been chosen since.
    const QString yearId = year->id;
    const bool yes = co_await confirm(this, QStringLiteral("Close Financial Year?"),
                                      QStringLiteral("No further documents can be posted against a closed year."),
                                      QStringLiteral("Close"), AppColors::error, QStringLiteral("Cancel"),
                                      QStringLiteral("close_financial_year_confirm"));
    if (!yes || !Navigator::stillOpen(self))
        co_return;
    // Each confirmed close gets a key of its own. The years are reloaded because the status, its
    // colour and the close button are all drawn from the list.
    co_await runWrite(this, DocSeriesApi(m_services.apiClient()).closeFinancialYear(yearId, newUuidV4()),
                      WriteOptions<void>{.reload = [this] { return loadYears(); }});
}

QCoro::Task<> DocSeriesScreen::seedDefaults()
{
    const FinancialYear* year = selectedYear();
    if (!year)
        co_return;
    const QString yearId = year->id;
    WriteOptions<std::vector<DocumentSeries>> options;
    // Seeded, though how many is not known when the list cannot be read: the reload shows them.
    options.reportFor = [](const std::vector<DocumentSeries>* created) {
        // A null list means the reply could not be read, and gives an empty report. An empty list
        // means nothing was created, and three series give "Created 3 default series".
        if (!created)
            return QString();
        return created->empty() ? QStringLiteral("All core document types already have an active series")
                                : QStringLiteral("Created %1 default series").arg(created->size());
    };
    options.reload = [this, yearId] { return reloadSeriesOf(yearId); };
    // No co_await lies between selectedYear and this use of the label, so the pointer still holds
    // here.
    co_await runWrite(this, DocSeriesApi(m_services.apiClient()).seedDefaultSeries(yearId, year->label, newUuidV4()),
                      std::move(options));
}

// The year's id is part of the key, so a series pending for A does not block adding one to B.
// addSeries and showAddEnabled must both come through here to see the same entry.
PendingWrite<NewSeriesResult> DocSeriesScreen::newSeriesFor(const QString& yearId)
{
    return m_services.authSession().pendingWrites().entry<NewSeriesResult>(QStringLiteral("document series"), yearId);
}

QCoro::Task<> DocSeriesScreen::addSeries()
{
    if (!selectedYear())
        co_return;
    // The id is fixed before the form opens; post and reload hold copies of it, so choosing
    // another year meanwhile does not send the series there.
    const QString yearId = *m_selectedId;
    const auto ask = [this](std::optional<NewSeriesResult> kept) { return askForm(new NewSeriesDialog(this, kept)); };
    const auto post = [this, yearId](const NewSeriesResult& form, QString key) {
        return DocSeriesApi(m_services.apiClient())
            .createDocumentSeries(yearId, form.documentType, form.prefix, form.startingNumber, form.padding, key);
    };
    co_await askThenWrite(this, newSeriesFor(yearId), ask, post,
                          WriteOptions<QString>{.reload = [this, yearId] { return reloadSeriesOf(yearId); }});
}

// The series is taken by value, since the list it came from may be replaced while the request
// runs. The wanted state is sent, not a command to flip: an active series sends false. The year to
// reload is the series' own.
QCoro::Task<> DocSeriesScreen::toggleSeries(DocumentSeries series)
{
    const QString yearId = series.financialYearId;
    co_await runWrite(this,
                      DocSeriesApi(m_services.apiClient()).setDocumentSeriesActive(series.id, !series.active, newUuidV4()),
                      WriteOptions<void>{.reload = [this, yearId] { return reloadSeriesOf(yearId); }});
}

QWidget* DocSeriesScreen::buildContent()
{
    auto* column = new QWidget;
    m_column = new QVBoxLayout(column);
    m_column->setContentsMargins(16, 16, 16, 96);  // room below for the floating button
    m_column->setSpacing(14);
    m_column->addWidget(purpleBand(column));
    m_section = new SeriesSection(this, column);
    connect(m_section, &SeriesSection::seedRequested, this, [this] { detach(seedDefaults()); });
    connect(m_section, &SeriesSection::addRequested, this, [this] { detach(addSeries()); });
    connect(m_section, &SeriesSection::toggleRequested, this,
            [this](const DocumentSeries& series) { detach(toggleSeries(series)); });
    m_column->addWidget(m_section);
    // Takes the spare height, so the cards stay at the top of a tall window.
    m_column->addStretch(1);
    return new CentredScrollPage(column, columnWidth, this);
}

// Builds the card anew from m_years and m_selectedId, so it must be called after either changes.
void DocSeriesScreen::showYears()
{
    // The old card may hold the control whose signal led here.
    if (m_yearCard) {
        m_yearCard->hide();
        // The deletion waits for the event loop; hiding the card first takes it out of the layout
        // at once, so that two cards are not seen together.
        m_yearCard->deleteLater();
    }
    m_yearCard = buildYearCard(m_column->parentWidget());
    // Index 1 is the place right after the purple band. The section moves down one, as does an old
    // card still waiting for its deletion.
    m_column->insertWidget(1, m_yearCard);
    m_section->setVisible(selectedYear() != nullptr);
    showAddEnabled();
}

// Without a choice the button is left as it is, because showYears has hidden the section. It runs
// after each redraw and whenever the pending writes change.
void DocSeriesScreen::showAddEnabled()
{
    // The chosen year's add waits while a series sent for that year is in flight.
    if (m_selectedId)
        m_section->addButton()->setEnabled(!newSeriesFor(*m_selectedId).inFlight());
}

QWidget* DocSeriesScreen::buildYearCard(QWidget* parent)
{
    auto* card = new CardFrame(parent);
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(18, 16, 18, 16);
    column->setSpacing(10);

    auto* caption = new QLabel(QStringLiteral("Financial Year"), card);
    AppTheme::setKind(caption, Kind::fieldLabel);
    auto* dropdown = new DropDown(card);
    dropdown->setObjectName(QStringLiteral("financial_year_dropdown"));
    dropdown->setAccessibleName(QStringLiteral("Financial Year"));
    caption->setBuddy(dropdown);
    // Each entry reads like "FY2627 (OPEN)" and carries the year's id, which is what the choice is
    // found by.
    for (const FinancialYear& year : m_years)
        dropdown->addItem(year.label + QStringLiteral(" (") + year.status + QStringLiteral(")"), year.id);
    // findData gives -1 for an id that is not in the list, so such a choice leaves the drop-down
    // blank, just as having none does.
    dropdown->setCurrentIndex(m_selectedId ? dropdown->findData(*m_selectedId) : -1);
    // Connected only after the entries and the index are set: the first addItem already changes
    // the index from -1 to 0, which would otherwise choose the first year in the middle of the
    // build.
    connect(dropdown, &QComboBox::currentIndexChanged, this,
            [this, dropdown](int index) {
                if (index >= 0)
                    selectYear(dropdown->itemData(index).toString());
            });
    column->addWidget(caption);
    column->addWidget(dropdown);

    const FinancialYear* year = selectedYear();
    // With no year to describe, the card ends at the drop-down.
    if (!year)
        return card;
    auto* box = new QFrame(card);
    box->setObjectName(QStringLiteral("financial_year_details"));
    box->setStyleSheet(QStringLiteral("#financial_year_details { background: %1; border-radius: 10px; }")
                           .arg(AppColors::background.name()));
    auto* details = new QHBoxLayout(box);
    details->setContentsMargins(14, 10, 14, 10);
    details->setSpacing(12);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(6);
    QLabel* dates = styledLabel(formatDate(year->startDate) + QStringLiteral(" – ") + formatDate(year->endDate), 14,
                                QFont::DemiBold, AppColors::mainText, box);
    dates->setObjectName(QStringLiteral("financial_year_dates"));
    texts->addWidget(dates);
    // Decides both the colours of the pill and whether there is a close button: any status but
    // "OPEN" gets the error colours and no button.
    const bool open = year->isOpen();
    texts->addWidget(pill(QStringLiteral("Status: ") + year->status, "financial_year_status_text",
                          open ? AppColors::success : AppColors::error,
                          open ? AppColors::successLight : AppColors::errorLight, box),
                     0, Qt::AlignLeft);
    details->addLayout(texts, 1);
    if (open) {
        auto* close = new QPushButton(QStringLiteral("Close This Year"), box);
        close->setObjectName(QStringLiteral("close_financial_year_button"));
        AppTheme::setKind(close, Kind::outlined);
        // The one argument fills both places marked %1.
        close->setStyleSheet(QStringLiteral("QPushButton { color: %1; border-color: %1; }").arg(AppColors::error.name()));
        close->setCursor(Qt::PointingHandCursor);
        connect(close, &QPushButton::clicked, this, [this] { detach(closeSelectedYear()); });
        details->addWidget(close, 0, Qt::AlignVCenter);
    }
    column->addWidget(box);
    return card;
}

}  // namespace trovel
