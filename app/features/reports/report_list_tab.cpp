/*
 * Builds the page shared by the list reports and runs its loading and export. The loader given to
 * the constructor returns cards together with an export function; load() stores both, and the load
 * view decides from the model whether there is content to show. Export then calls the stored
 * function, so the file comes from the same reply as the cards on view.
 */
#include "features/reports/report_list_tab.h"

#include "core/async/detach.h"
#include "core/export/csv_export.h"
#include "core/services/app_services.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_theme.h"
#include "core/time/clock.h"
#include "core/widgets/chip_label.h"
#include "core/widgets/styled_label.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QVBoxLayout>

namespace trovel {

ReportListTab::ReportListTab(AppServices& services, Texts texts, Loader loader, QWidget* parent)
    : QWidget(parent), m_services(services), m_texts(std::move(texts)), m_loader(std::move(loader))
{
    QLabel* empty = styledLabel(m_texts.emptyText, 14, QFont::Normal, AppColors::secondaryText);
    // Object names derive from the list key: "stock_list" gives "stock_list_empty",
    // "stock_list_count" and "stock_list_error".
    empty->setObjectName(m_texts.listKey + QStringLiteral("_empty"));
    empty->setAlignment(Qt::AlignCenter);

    auto* shown = new QWidget;
    auto* head = new QHBoxLayout;
    head->setContentsMargins(0, 12, 0, 4);
    m_count = new ChipLabel(AppColors::primaryContainer, AppColors::onPrimaryContainer, shown);
    m_count->setObjectName(m_texts.listKey + QStringLiteral("_count"));
    auto* exportButton = new QPushButton(QStringLiteral("Export CSV"), shown);
    exportButton->setObjectName(m_texts.exportKey);
    exportButton->setProperty("kind", Kind::text);
    connect(exportButton, &QPushButton::clicked, this, [this] { detach(exportCsv()); });
    head->addWidget(m_count);
    head->addStretch(1);
    head->addWidget(exportButton);
    m_list = makeReportCardList(&m_model, shown);
    m_list->setObjectName(m_texts.listKey);
    auto* shownLayout = new QVBoxLayout(shown);
    shownLayout->setContentsMargins(16, 0, 16, 0);
    shownLayout->addLayout(head);
    shownLayout->addWidget(m_list, 1);

    LoadViewParts parts;
    parts.failureKey = m_texts.listKey + QStringLiteral("_error");
    parts.content = shown;
    parts.empty = empty;
    m_view = new LoadView(this, parts, this);
    m_view->setHasContent([this] { return !m_model.cards().empty(); });
    m_view->onRetry([this] { return load(); });
    // The chip is filled from the model here, so "12" and " items in stock" become "12 items in
    // stock".
    m_view->onShown(
        [this] { m_count->setText(QString::number(m_model.cards().size()) + m_texts.countSuffix); });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);

    // Loading starts last, because load() uses the view and the callbacks set up above.
    detach(load());
}

QCoro::Task<> ReportListTab::load()
{
    co_await m_view->load(m_loader(m_services.apiClient()), [this](LoadedReport report) {
        // The export function and the cards are replaced in one callback, with no suspension
        // between them, so they stay a pair.
        m_exportFor = std::move(report.exportFor);
        m_model.setCards(std::move(report.cards));
    });
}

QCoro::Task<> ReportListTab::exportCsv()
{
    // Before the first reply m_exportFor is empty, and calling an empty std::function would throw.
    // An empty report exports nothing.
    if (!m_exportFor || m_model.cards().empty())
        co_return;
    // The day is read at the click, not at the load, so a page left open overnight names its file
    // by the new day.
    CsvExport file = m_exportFor(Clock::today());
    co_await trovel::exportCsv(m_services.platform(), std::move(file.fileName), std::move(file.headers),
                               std::move(file.rows));
}

}  // namespace trovel
