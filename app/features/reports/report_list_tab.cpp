#include "features/reports/report_list_tab.h"

#include "core/async/detach.h"
#include "core/export/csv_export.h"
#include "core/services/app_services.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_theme.h"
#include "core/time/clock.h"
#include "core/ui/load_page.h"
#include "core/widgets/chip_label.h"
#include "core/widgets/error_box.h"
#include "core/widgets/spinner.h"
#include "core/widgets/styled_label.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace trovel {

namespace {

enum ReportListPage { reportSpinnerPage, reportErrorPage, reportEmptyPage, reportListPage };

}  // namespace

ReportListTab::ReportListTab(AppServices& services, Texts texts, Loader loader, QWidget* parent)
    : QWidget(parent), m_services(services), m_texts(std::move(texts)), m_loader(std::move(loader))
{
    m_pages = new QStackedWidget(this);
    m_pages->insertWidget(reportSpinnerPage, new CentredSpinner(m_pages));
    auto* errorPlace = new QWidget(m_pages);
    m_error = new ErrorBox(QString(), ErrorBox::Retry::offered, errorPlace);
    m_error->setObjectName(m_texts.listKey + QStringLiteral("_error"));
    connect(m_error, &ErrorBox::retryClicked, this, [this] { detach(load()); });
    auto* errorLayout = new QVBoxLayout(errorPlace);
    errorLayout->addStretch(1);
    errorLayout->addWidget(m_error, 0, Qt::AlignCenter);
    errorLayout->addStretch(1);
    m_pages->insertWidget(reportErrorPage, errorPlace);
    QLabel* empty = styledLabel(m_texts.emptyText, 14, QFont::Normal, AppColors::secondaryText, m_pages);
    empty->setObjectName(m_texts.listKey + QStringLiteral("_empty"));
    empty->setAlignment(Qt::AlignCenter);
    m_pages->insertWidget(reportEmptyPage, empty);

    auto* shown = new QWidget(m_pages);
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
    m_pages->insertWidget(reportListPage, shown);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_pages);

    applyState();
    detach(load());
}

QCoro::Task<> ReportListTab::load()
{
    co_await m_load.load(m_loader(m_services.apiClient()), [this](LoadedReport report) {
        m_exportFor = std::move(report.exportFor);
        m_model.setCards(std::move(report.cards));
    });
}

QCoro::Task<> ReportListTab::exportCsv()
{
    if (!m_exportFor || m_model.cards().empty())
        co_return;
    CsvExport file = m_exportFor(Clock::today());
    co_await shareCsv(m_services.platform(), std::move(file.fileName), std::move(file.headers), std::move(file.rows));
}

void ReportListTab::applyState()
{
    showLoadPage(m_pages, {reportSpinnerPage, reportErrorPage, reportEmptyPage, reportListPage}, m_error, m_load,
                 !m_model.cards().empty());
    m_count->setText(QString::number(m_model.cards().size()) + m_texts.countSuffix);
}

}  // namespace trovel
