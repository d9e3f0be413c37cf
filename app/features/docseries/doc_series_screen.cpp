#include "features/docseries/doc_series_screen.h"

#include "core/api/api_client.h"
#include "core/async/detach.h"
#include "core/format/date_format.h"
#include "core/ids/uuid.h"
#include "core/services/app_services.h"
#include "core/session/auth_session.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_theme.h"
#include "core/ui/apply_change.h"
#include "core/ui/ask_pending.h"
#include "core/ui/dialogs.h"
#include "core/ui/disable_while_in_flight.h"
#include "core/ui/kept_send.h"
#include "core/ui/load_page.h"
#include "core/ui/message_bar_host.h"
#include "core/ui/navigator.h"
#include "core/widgets/card_frame.h"
#include "core/widgets/centred_scroll_page.h"
#include "core/widgets/drop_down.h"
#include "core/widgets/error_box.h"
#include "core/widgets/icon_font.h"
#include "core/widgets/screen_title_bar.h"
#include "core/widgets/spinner.h"
#include "core/widgets/styled_label.h"
#include "features/docseries/doc_series_api.h"
#include "features/docseries/series_section.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace trovel {

namespace {

constexpr int columnWidth = 820;

enum BodyPage { bodyLoading, bodyFailed, bodyShown };
const QColor bandFrom = QColor::fromRgba(0xFF7C3AED);
const QColor bandTo = QColor::fromRgba(0xFF6D28D9);

QLabel* pill(const QString& text, const char* key, const QColor& colour, const QColor& fill, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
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
    row->addLayout(texts, 1);
    return band;
}

}  // namespace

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
    m_body = new QStackedWidget(this);
    m_body->addWidget(new CentredSpinner(m_body));
    auto* errorPage = new QWidget(m_body);
    auto* centre = new QVBoxLayout(errorPage);
    centre->setContentsMargins(24, 24, 24, 24);
    m_error = new ErrorBox(QString(), ErrorBox::Retry::offered, errorPage);
    m_error->setObjectName(QStringLiteral("financial_years_error"));
    // A series failure too is mended by reading the years again, which reads the series after them.
    connect(m_error, &ErrorBox::retryClicked, this, [this] { detach(loadYears()); });
    centre->addStretch(1);
    centre->addWidget(m_error);
    centre->addStretch(1);
    m_body->addWidget(errorPage);
    m_content = new QWidget(m_body);
    m_body->addWidget(m_content);
    layout->addWidget(m_body, 1);

    m_fab = new QPushButton(IconFont::icon(QStringLiteral("calendar_month"), AppColors::onPrimary, 22),
                            QStringLiteral("New Year"), this);
    m_fab->setObjectName(QStringLiteral("new_financial_year_fab"));
    AppTheme::setKind(m_fab, Kind::fab);
    m_fab->setCursor(Qt::PointingHandCursor);
    connect(m_fab, &QPushButton::clicked, this, [this] { detach(openNewYear()); });
    disableWhileInFlight(m_fab, m_newYear);

    detach(loadYears());
}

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
    const bool loaded = co_await m_yearLoad.load(DocSeriesApi(m_services.apiClient()).listFinancialYears(),
                                                 [this](std::vector<FinancialYear> years) {
                                                     m_years = std::move(years);
                                                     if (!m_selectedId && !m_years.empty())
                                                         m_selectedId = m_years.front().id;
                                                     forgetSeriesOfOtherYears();
                                                 });
    if (loaded && Navigator::stillOpen(self) && selectedYear())
        co_await loadSeries(*m_selectedId);
}

QCoro::Task<> DocSeriesScreen::loadSeries(QString yearId)
{
    // Only the latest load counts, and only for the year still chosen.
    QCoro::Task<bool> loading = m_seriesLoad.load(DocSeriesApi(m_services.apiClient()).listDocumentSeries(yearId),
                                                  [this, yearId](std::vector<DocumentSeries> series) {
                                                      m_series = std::move(series);
                                                      m_seriesYearId = yearId;
                                                      forgetSeriesOfOtherYears();
                                                  });
    co_await std::move(loading);
}

void DocSeriesScreen::selectYear(const QString& yearId)
{
    if (yearId == m_selectedId)
        return;
    m_selectedId = yearId;
    forgetSeriesOfOtherYears();
    rebuild();
    detach(loadSeries(yearId));
}

void DocSeriesScreen::forgetSeriesOfOtherYears()
{
    // The series of a year left are never shown, nor switched, under another.
    if (m_seriesYearId != m_selectedId)
        m_series.clear();
}

const std::optional<QString>& DocSeriesScreen::error() const
{
    return m_yearLoad.errorText() ? m_yearLoad.errorText() : m_seriesLoad.errorText();
}

QCoro::Task<> DocSeriesScreen::openNewYear()
{
    QPointer<DocSeriesScreen> self(this);
    const std::optional<NewYearResult> year = co_await askPending(
        this, m_newYear, [this](std::optional<NewYearResult> kept) { return askForm(new NewFinancialYearDialog(this, kept)); });
    if (!year)
        co_return;
    std::optional<PendingSend> sending = m_newYear.send(*year);
    if (!sending)
        co_return;
    QCoro::Task<QString> write = DocSeriesApi(m_services.apiClient())
                                     .createFinancialYear(year->label, year->startDate, year->endDate, sending->key());
    QCoro::Task<std::optional<SentWrite<QString>>> kept = sendKept(this, std::move(*sending), std::move(write));
    const std::optional<SentWrite<QString>> sent = co_await std::move(kept);
    if (!sent || !Navigator::stillOpen(self))
        co_return;
    // Without the new year's id, the choice stays.
    if (sent->reply)
        m_selectedId = *sent->reply;
    co_await reportThenReload(QStringLiteral("Financial year ") + year->label +
                                  QStringLiteral(" opened. Any prior open year was closed."),
                              [this] { return loadYears(); });
}

QCoro::Task<> DocSeriesScreen::closeSelectedYear()
{
    const FinancialYear* year = selectedYear();
    if (!year)
        co_return;
    QPointer<DocSeriesScreen> self(this);
    const QString yearId = year->id;
    const bool yes = co_await confirm(this, QStringLiteral("Close Financial Year?"),
                                      QStringLiteral("No further documents can be posted against a closed year."),
                                      QStringLiteral("Close"), AppColors::error, QStringLiteral("Cancel"),
                                      QStringLiteral("close_financial_year_confirm"));
    if (!yes || !Navigator::stillOpen(self))
        co_return;
    DocSeriesApi series(m_services.apiClient());
    co_await applyChange(this, series.closeFinancialYear(yearId, newUuidV4()), [this] { return loadYears(); });
}

QCoro::Task<> DocSeriesScreen::seedDefaults()
{
    const FinancialYear* year = selectedYear();
    if (!year)
        co_return;
    QPointer<DocSeriesScreen> self(this);
    QCoro::Task<std::vector<DocumentSeries>> write =
        DocSeriesApi(m_services.apiClient()).seedDefaultSeries(year->id, year->label, newUuidV4());
    const SentWrite<std::vector<DocumentSeries>> sent = co_await sendWrite(std::move(write));
    if (!Navigator::stillOpen(self))
        co_return;
    if (!sent.taken()) {
        showMessageBar(sent.refusal->message());
        co_return;
    }
    if (m_selectedId)
        co_await loadSeries(*m_selectedId);
    // Seeded, though how many is not known when the list cannot be read: the reload shows them.
    if (Navigator::stillOpen(self) && sent.reply)
        showMessageBar(sent.reply->empty() ? QStringLiteral("All core document types already have an active series")
                                           : QStringLiteral("Created %1 default series").arg(sent.reply->size()));
}

PendingWrite<NewSeriesResult> DocSeriesScreen::newSeriesFor(const QString& yearId)
{
    return m_services.authSession().pendingWrites().entry<NewSeriesResult>(QStringLiteral("document series"), yearId);
}

QCoro::Task<> DocSeriesScreen::addSeries()
{
    if (!selectedYear())
        co_return;
    QPointer<DocSeriesScreen> self(this);
    const QString yearId = *m_selectedId;
    PendingWrite<NewSeriesResult> pending = newSeriesFor(yearId);
    const std::optional<NewSeriesResult> form = co_await askPending(
        this, pending, [this](std::optional<NewSeriesResult> kept) { return askForm(new NewSeriesDialog(this, kept)); });
    if (!form)
        co_return;
    std::optional<PendingSend> sending = pending.send(*form);
    if (!sending)
        co_return;
    QCoro::Task<QString> write = DocSeriesApi(m_services.apiClient())
                                     .createDocumentSeries(yearId, form->documentType, form->prefix,
                                                           form->startingNumber, form->padding, sending->key());
    QCoro::Task<std::optional<SentWrite<QString>>> kept = sendKept(this, std::move(*sending), std::move(write));
    const std::optional<SentWrite<QString>> sent = co_await std::move(kept);
    if (sent && Navigator::stillOpen(self) && m_selectedId)
        co_await loadSeries(*m_selectedId);
}

QCoro::Task<> DocSeriesScreen::toggleSeries(DocumentSeries series)
{
    QPointer<DocSeriesScreen> self(this);
    QCoro::Task<> write =
        DocSeriesApi(m_services.apiClient()).setDocumentSeriesActive(series.id, !series.active, newUuidV4());
    const SentWrite<void> sent = co_await sendWrite(std::move(write));
    if (!Navigator::stillOpen(self))
        co_return;
    if (!sent.taken()) {
        showMessageBar(sent.refusal->message());
        co_return;
    }
    // The series of a year no longer chosen are not on view, so they need no reload.
    if (series.financialYearId == m_selectedId)
        co_await loadSeries(series.financialYearId);
}

void DocSeriesScreen::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeFab();
}

void DocSeriesScreen::placeFab()
{
    m_fab->adjustSize();
    m_fab->move(width() - m_fab->width() - 24, height() - m_fab->height() - 24);
    m_fab->raise();
}

void DocSeriesScreen::rebuild()
{
    // Either load's failure replaces the whole body; while the years load, the spinner does.
    const LatestLoad& decides =
        m_yearLoad.isLoading() || m_yearLoad.errorText() || !m_seriesLoad.errorText() ? m_yearLoad : m_seriesLoad;
    if (!decides.isLoading() && !decides.errorText()) {
        // The old content may hold the control whose signal led here.
        m_body->removeWidget(m_content);
        m_content->hide();
        m_content->deleteLater();
        m_section = nullptr;
        m_content = buildContent();
        m_body->insertWidget(bodyShown, m_content);
    }
    showLoadPage(m_body, {bodyLoading, bodyFailed, -1, bodyShown}, m_error, decides, true);
    placeFab();
}

QWidget* DocSeriesScreen::buildContent()
{
    auto* column = new QWidget;
    auto* stack = new QVBoxLayout(column);
    stack->setContentsMargins(16, 16, 16, 96);  // room below for the floating button
    stack->setSpacing(14);
    stack->addWidget(purpleBand(column));
    stack->addWidget(buildYearCard(column));
    if (selectedYear())
        stack->addWidget(buildSeriesSection(column));
    stack->addStretch(1);
    return new CentredScrollPage(column, columnWidth, this);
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
    for (const FinancialYear& year : m_years)
        dropdown->addItem(year.label + QStringLiteral(" (") + year.status + QStringLiteral(")"), year.id);
    dropdown->setCurrentIndex(m_selectedId ? dropdown->findData(*m_selectedId) : -1);
    connect(dropdown, &QComboBox::currentIndexChanged, this,
            [this, dropdown](int index) {
                if (index >= 0)
                    selectYear(dropdown->itemData(index).toString());
            });
    column->addWidget(caption);
    column->addWidget(dropdown);

    const FinancialYear* year = selectedYear();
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
        close->setStyleSheet(QStringLiteral("QPushButton { color: %1; border-color: %1; }").arg(AppColors::error.name()));
        close->setCursor(Qt::PointingHandCursor);
        connect(close, &QPushButton::clicked, this, [this] { detach(closeSelectedYear()); });
        details->addWidget(close, 0, Qt::AlignVCenter);
    }
    column->addWidget(box);
    return card;
}

QWidget* DocSeriesScreen::buildSeriesSection(QWidget* parent)
{
    m_section = new SeriesSection(parent);
    connect(m_section, &SeriesSection::seedRequested, this, [this] { detach(seedDefaults()); });
    connect(m_section, &SeriesSection::addRequested, this, [this] { detach(addSeries()); });
    connect(m_section, &SeriesSection::toggleRequested, this,
            [this](const DocumentSeries& series) { detach(toggleSeries(series)); });
    disableWhileInFlight(m_section->addButton(), newSeriesFor(*m_selectedId));
    m_section->showSeries(m_seriesLoad, m_series);
    return m_section;
}

void DocSeriesScreen::showSeriesState()
{
    // A failure replaces the whole body, and the body comes back once none stands; on the body
    // shown, only the series section changes, in place.
    if (error() || !m_section || m_body->currentWidget() != m_content)
        rebuild();
    else
        m_section->showSeries(m_seriesLoad, m_series);
}

}  // namespace trovel
