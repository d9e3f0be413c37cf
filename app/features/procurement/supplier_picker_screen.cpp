#include "features/procurement/supplier_picker_screen.h"

#include "core/api/api_error.h"
#include "core/async/detach.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_theme.h"
#include "core/ui/navigator.h"
#include "core/ui/route_timer.h"
#include "core/widgets/screen_title_bar.h"
#include "core/widgets/search_field.h"
#include "core/widgets/search_results_panel.h"
#include "features/procurement/supplier_picker_row.h"
#include "features/supplier/supplier_api.h"
#include "root/app_services.h"

#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

#include <exception>

namespace trovel {

SupplierPickerScreen::SupplierPickerScreen(AppServices& services, QWidget* parent)
    : QWidget(parent), m_services(services), m_delay(new QTimer(this))
{
    AppTheme::fillBackground(this);

    runWhileOpen(m_delay, this, searchDelayMs, [this] { detach(search(m_field->text())); });

    m_field = new SearchField(QStringLiteral("supplier_picker_search_field"),
                              QStringLiteral("Search supplier by name, code, or GSTIN"), this);
    connect(m_field, &QLineEdit::textChanged, this, [this] { m_delay->start(); });

    SearchResultsLook look;
    look.namePrefix = QStringLiteral("supplier_picker");
    look.accent = AppColors::pending;
    look.track = AppColors::pendingLight;
    look.errorTopMargin = 0;
    look.rowMargins = QMargins(16, 12, 16, 12);
    look.emptyIcon = QStringLiteral("local_shipping");
    look.emptyText = QStringLiteral("No suppliers found");
    m_results = new SearchResultsPanel(look, this);

    auto* top = new QVBoxLayout;
    top->setContentsMargins(16, 12, 16, 8);
    top->addWidget(m_field);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(new ScreenTitleBar(QStringLiteral("Select Supplier for GRN"), this));
    layout->addLayout(top);
    layout->addWidget(m_results, 1);

    applyState();
    setFocusProxy(m_field);
    detach(search(QString()));
}

void SupplierPickerScreen::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!m_focusedOnce) {
        m_focusedOnce = true;
        m_field->setFocus(Qt::OtherFocusReason);
    }
}

QCoro::Task<> SupplierPickerScreen::search(QString query)
{
    QPointer<SupplierPickerScreen> self(this);
    const quint64 request = m_latestSearch.begin();
    m_loading = true;
    m_errorText.reset();
    applyState();

    std::optional<std::vector<SupplierSummary>> found;
    std::optional<QString> failedWith;
    std::exception_ptr failure;
    try {
        found = co_await SupplierApi(m_services.apiClient()).search(query);
    } catch (const ApiError& error) {
        failedWith = error.message();
    } catch (...) {
        failure = std::current_exception();
    }
    if (Navigator::stillOpen(self) && m_latestSearch.isLatest(request)) {
        m_loading = false;
        if (found) {
            m_suppliers = std::move(*found);
            rebuildRows();
        }
        m_errorText = failedWith;
        applyState();
    }
    if (failure)
        std::rethrow_exception(failure);
}

void SupplierPickerScreen::applyState() { m_results->showState(m_loading, m_errorText, !m_suppliers.empty()); }

void SupplierPickerScreen::rebuildRows()
{
    std::vector<QWidget*> rows;
    for (const SupplierSummary& supplier : m_suppliers) {
        auto* row = new SupplierPickerRow(supplier, m_results->rowsHolder());
        connect(row, &SupplierPickerRow::tapped, this, [this, supplier] { choose(supplier); });
        rows.push_back(row);
    }
    m_results->setRows(rows);
}

void SupplierPickerScreen::choose(const SupplierSummary& supplier)
{
    Navigator* navigator = Navigator::root();
    if (navigator && navigator->current() == this)
        navigator->pop(QVariant::fromValue(supplier));
}

}  // namespace trovel
