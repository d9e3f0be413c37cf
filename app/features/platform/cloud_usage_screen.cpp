/*
 * Shows cloud usage by provider with the alerts above it, and lets the user ask the server for a
 * fresh poll. load() reads metrics and alerts through the load view, stores both and calls
 * showFigures(), which drops the old rows and builds new ones. refreshNow() sends the poll and
 * hands load() along as the reload, while m_refreshing drives the look of the button through
 * showRefreshing(). The button sits outside the rows that are rebuilt, so it outlives each redraw.
 */
#include "features/platform/cloud_usage_screen.h"

#include "core/async/detach.h"
#include "core/ids/uuid.h"
#include "core/services/app_services.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_theme.h"
#include "core/ui/message_bar_host.h"
#include "core/ui/navigator.h"
#include "core/ui/write_step.h"
#include "core/widgets/alert_banner.h"
#include "core/widgets/card_frame.h"
#include "core/widgets/icon_font.h"
#include "core/widgets/scrolling_column.h"
#include "core/widgets/spinner.h"
#include "core/widgets/styled_label.h"
#include "features/platform/cloud_usage_format.h"
#include "features/platform/platform_api.h"
#include "features/platform/platform_api_client.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QVBoxLayout>

namespace trovel {

namespace {

struct ProviderLook {
    const char* code;
    const char* title;
    const char* note;  // none when empty
};

// The order here is the order of the cards. The code must equal the provider of the metrics
// exactly, and only providers listed here get a card, so a new one needs a row in this table.
const ProviderLook providerLooks[] = {
    {"gcp", "Google Cloud",
     "Usage is live; the free-tier limit is a published Google constant (no live API for it exists)."},
    {"cloudflare", "Cloudflare", ""},
    {"aiven", "Aiven Postgres", ""},
};

const QColor usageTrack = QColor::fromRgba(0xFFE2E8F0);
constexpr int usageBarHeight = 8;

struct CloudUsageFigures {
    std::vector<CloudUsageMetric> metrics;
    std::vector<CloudUsageAlert> alerts;
};

// The client is held by reference and used again after the first wait, so it has to outlive the
// whole read.
QCoro::Task<CloudUsageFigures> readCloudUsage(PlatformApiClient& client)
{
    PlatformApi api(client);
    CloudUsageFigures figures;
    // The requests run one after the other, and an error in either ends the read. Metrics are
    // therefore not handed over without the alerts that belong to them.
    figures.metrics = co_await api.getCloudUsage();
    figures.alerts = co_await api.getCloudUsageAlerts();
    co_return figures;
}

// The share of a quota used, as a rounded bar on a light track.
class UsageBar : public QWidget {
public:
    // Fill and colour are fixed at construction from the same percentage. At 130 percent the fill
    // stops at 1, while the colour is still the one for 90 and above. New figures need a new bar,
    // which showFigures() provides by rebuilding the rows.
    UsageBar(double percentUsed, QWidget* parent)
        : QWidget(parent), m_fill(usageBarFill(percentUsed)), m_colour(usageBarColour(percentUsed))
    {
        setFixedHeight(usageBarHeight);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

    double fill() const { return m_fill; }
    QColor colour() const { return m_colour; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        // Half of the 8 pixel height, so the ends of the bar are half circles.
        const qreal radius = height() / 2.0;
        painter.setBrush(usageTrack);
        painter.drawRoundedRect(QRectF(rect()), radius, radius);
        // With nothing used, only the bare track is left.
        if (m_fill <= 0)
            return;
        painter.setBrush(m_colour);
        // A bar 200 pixels wide at 45 percent is coloured over its first 90 pixels.
        painter.drawRoundedRect(QRectF(0, 0, width() * m_fill, height()), radius, radius);
    }

private:
    double m_fill;
    QColor m_colour;
};

// Limit and percentage may be missing independently of each other: without a limit the used value
// stands alone, and without a percentage there is no bar and the caption gives just the time.
QWidget* metricRow(const CloudUsageMetric& metric, QWidget* parent)
{
    auto* row = new QWidget(parent);
    row->setObjectName(QStringLiteral("cloud_usage_metric"));
    auto* column = new QVBoxLayout(row);
    column->setContentsMargins(0, 6, 0, 6);
    column->setSpacing(6);
    auto* top = new QHBoxLayout;
    QLabel* label = styledLabel(metric.label, 14, QFont::Bold, AppColors::mainText, row);
    label->setObjectName(QStringLiteral("cloud_usage_metric_label"));
    // Used value and limit are scaled separately, so 536870912 bytes of 5368709120 read "512.0 MB
    // / 5.00 GB".
    QString value = usageValueText(metric.usedValue, metric.unit);
    if (metric.limitValue)
        value += QStringLiteral(" / ") + usageValueText(*metric.limitValue, metric.unit);
    QLabel* figure = styledLabel(value, 13, QFont::Normal, AppColors::secondaryText, row);
    figure->setObjectName(QStringLiteral("cloud_usage_metric_value"));
    // Keeps the figure on one line; the label beside it has the stretch and takes whatever width
    // is left.
    figure->setWordWrap(false);
    top->addWidget(label, 1);
    top->addWidget(figure);
    column->addLayout(top);
    const QString caption = usageCaption(metric.pctUsed, metric.capturedAt);
    if (metric.pctUsed) {
        auto* bar = new UsageBar(*metric.pctUsed, row);
        bar->setObjectName(QStringLiteral("cloud_usage_metric_bar"));
        // The bar is painted: its figures are also its name, for a screen reader.
        bar->setAccessibleName(metric.label + QStringLiteral(": ") + value + QStringLiteral(", ") + caption);
        column->addWidget(bar);
    }
    QLabel* captionLabel = styledLabel(caption, 11, QFont::Normal, AppColors::secondaryText, row);
    captionLabel->setObjectName(QStringLiteral("cloud_usage_metric_caption"));
    column->addWidget(captionLabel);
    return row;
}

}  // namespace

CloudUsageScreen::CloudUsageScreen(AppServices& services, QWidget* parent)
    : QWidget(parent), m_services(services)
{
    AppTheme::fillBackground(this);
    const ScrollingColumn list = makeScrollingColumn(nullptr, QMargins(16, 16, 16, 24), 12);
    list.area->setObjectName(QStringLiteral("cloud_usage_list"));
    auto* header = new QHBoxLayout;
    header->addWidget(styledLabel(QStringLiteral("Cloud Usage"), 20, QFont::Bold, AppColors::mainText, list.holder), 1);
    m_refresh = new QPushButton(QStringLiteral("Refresh now"), list.holder);
    m_refresh->setObjectName(QStringLiteral("cloud_usage_refresh_button"));
    AppTheme::setKind(m_refresh, Kind::filled);
    m_refresh->setIcon(IconFont::icon(QStringLiteral("refresh"), AppColors::onPrimary, 18));
    m_refreshSpinner = new Spinner(16, AppColors::onPrimary, m_refresh);
    m_refreshSpinner->move(12, 0);
    m_refreshSpinner->hide();
    connect(m_refresh, &QPushButton::clicked, this, [this] { detach(refreshNow()); });
    header->addWidget(m_refresh);
    list.rows->addLayout(header);
    // Holds everything that a load replaces. showFigures() empties this widget's layout and leaves
    // the header above it alone.
    m_figures = new QWidget(list.holder);
    m_figureRows = new QVBoxLayout(m_figures);
    m_figureRows->setContentsMargins(0, 0, 0, 0);
    m_figureRows->setSpacing(12);
    list.rows->addWidget(m_figures);
    list.rows->addStretch(1);

    // An answered load with no figures says so among the figures, under "Refresh now".
    LoadViewParts parts;
    parts.failureKey = QStringLiteral("cloud_usage_error");
    parts.content = list.area;
    m_view = new LoadView(this, parts, this);
    m_view->onRetry([this] { return load(); });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);

    auto* reload = new QShortcut(QKeySequence::Refresh, this);
    // The key works only while the focus is within this screen, so it does not compete with a
    // refresh shortcut elsewhere in the same window.
    reload->setContext(Qt::WidgetWithChildrenShortcut);
    connect(reload, &QShortcut::activated, this, [this] { detach(load()); });

    showRefreshing();
    // Comes last because the load works through m_view, and its result fills m_figureRows.
    detach(load());
}

QCoro::Task<> CloudUsageScreen::load()
{
    co_await m_view->load(readCloudUsage(m_services.platformApiClient()), [this](CloudUsageFigures figures) {
        m_metrics = std::move(figures.metrics);
        m_alerts = std::move(figures.alerts);
        // Runs after both lists are stored, since the cards and banners are built from the
        // members.
        showFigures();
    });
}

QCoro::Task<> CloudUsageScreen::refreshNow()
{
    // A second call during a poll ends here, before another key is made, so the guard does not
    // rest on the disabled button alone.
    if (m_refreshing)
        co_return;
    // One key per press: the HTTP layer's own resend of this request repeats it. The count polled
    // is not shown, so a reply that cannot be read changes nothing here.
    QCoro::Task<std::int64_t> poll = PlatformApi(m_services.platformApiClient()).refreshCloudUsage(newUuidV4());
    WriteOptions<std::int64_t> options;
    options.reload = [this] { return load(); };
    // The refusal is shown below with its own "Refresh failed: " prefix, so runWrite must not show
    // it too.
    options.refusal = RefusalShown::byScreen;
    // The flag and showBusy belong together: showRefreshing() takes no argument and reads
    // m_refreshing to choose between the two looks.
    options.busy = &m_refreshing;
    options.showBusy = [this] { showRefreshing(); };
    const QPointer<CloudUsageScreen> self(this);
    const SentWrite<std::int64_t> sent = co_await runWrite(this, std::move(poll), std::move(options));
    // The refusal is read only when the write was not taken. The screen may be gone after the
    // wait, and then the failure is not reported.
    if (!sent.taken() && Navigator::stillOpen(self))
        showMessageBar(QStringLiteral("Refresh failed: ") + sent.refusal->message());
}

QWidget* CloudUsageScreen::providerCard(const QString& code, const QString& title, const QString& note)
{
    auto* card = new CardFrame(m_figures);
    card->setObjectName(QStringLiteral("cloud_usage_provider_") + code);
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(18, 16, 18, 16);
    column->setSpacing(4);
    QLabel* heading = styledLabel(title, 16, QFont::Bold, AppColors::mainText, card);
    heading->setObjectName(QStringLiteral("cloud_usage_provider_title"));
    column->addWidget(heading);
    if (!note.isEmpty()) {
        QLabel* noteLabel = styledLabel(note, 12, QFont::Normal, AppColors::secondaryText, card);
        noteLabel->setObjectName(QStringLiteral("cloud_usage_provider_note"));
        column->addWidget(noteLabel);
    }
    // Picks this provider's metrics in the order the server sent them. showFigures() has already
    // found at least one, so the card does not end up with a heading alone.
    for (const CloudUsageMetric& metric : m_metrics) {
        if (metric.provider == code)
            column->addWidget(metricRow(metric, card));
    }
    return card;
}

void CloudUsageScreen::showFigures()
{
    // takeAt(0) moves the remaining items up, so the loop ends with a null item once the layout is
    // empty. It also hands the item to the caller, which is why the item is deleted here, apart
    // from its widget.
    while (QLayoutItem* item = m_figureRows->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            // The widget lives on until the event loop deletes it, and without this it would stay
            // visible among the new rows.
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
    // Alerts come first and do not depend on the metrics, so they show even above the "No usage
    // data yet" note.
    for (const CloudUsageAlert& alert : m_alerts) {
        auto* banner = new AlertBanner(alert.message, alert.severity == QLatin1String("critical"), m_figures);
        banner->setObjectName(QStringLiteral("cloud_usage_alert_") + alert.id);
        m_figureRows->addWidget(banner);
    }
    if (m_metrics.empty()) {
        QLabel* empty = styledLabel(QStringLiteral("No usage data yet — it appears after the first poll runs (hourly), "
                                                   "or tap \"Refresh now\"."),
                                    14, QFont::Normal, AppColors::secondaryText, m_figures);
        empty->setObjectName(QStringLiteral("cloud_usage_empty"));
        empty->setAlignment(Qt::AlignCenter);
        m_figureRows->addWidget(empty);
    }
    for (const ProviderLook& look : providerLooks) {
        const QString code = QString::fromLatin1(look.code);
        // A provider without metrics gets no card, not even a heading.
        const bool any = std::any_of(m_metrics.cbegin(), m_metrics.cend(),
                                     [&code](const CloudUsageMetric& metric) { return metric.provider == code; });
        if (any)
            m_figureRows->addWidget(providerCard(code, QString::fromUtf8(look.title), QString::fromUtf8(look.note)));
    }
}

void CloudUsageScreen::showRefreshing()
{
    m_refresh->setEnabled(!m_refreshing);
    m_refresh->setText(m_refreshing ? QStringLiteral("Refreshing...") : QStringLiteral("Refresh now"));
    // The icon makes way while refreshing, because the spinner is a separate child widget laid
    // over the left side of the button.
    m_refresh->setIcon(m_refreshing ? QIcon() : IconFont::icon(QStringLiteral("refresh"), AppColors::onPrimary, 18));
    // Worked out on each call, since the button may have had no final height when the constructor
    // ran. A button 40 pixels high with a 16 pixel spinner gives a top of 12.
    m_refreshSpinner->move(12, (m_refresh->height() - m_refreshSpinner->height()) / 2);
    m_refreshSpinner->setVisible(m_refreshing);
}

}  // namespace trovel
