#include "features/procurement/supplier_picker_screen.h"

#include "core/async/detach.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_theme.h"
#include "core/ui/first_show_focus.h"
#include "core/ui/navigator.h"
#include "core/ui/route_timer.h"
#include "core/widgets/screen_title_bar.h"
#include "core/widgets/search_field.h"
#include "core/widgets/search_result_rows.h"
#include "core/widgets/search_results_panel.h"
#include "features/procurement/supplier_picker_row.h"
#include "features/supplier/supplier_api.h"
#include "root/app_services.h"

#include <QTimer>
#include <QVBoxLayout>

namespace trovel {

SupplierPickerScreen::SupplierPickerScreen(AppServices& services, QWidget* parent)
    : QWidget(parent), m_services(services), m_search(this, [this] { applyState(); }), m_delay(new QTimer(this))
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
    focusOnFirstShow(this, m_field);
    detach(search(QString()));
}

QCoro::Task<> SupplierPickerScreen::search(QString query)
{
    const quint64 request = m_search.begin();
    co_await m_search.settle(request, SupplierApi(m_services.apiClient()).search(query),
                             [this](std::vector<SupplierSummary> found) {
                                 m_suppliers = std::move(found);
                                 rebuildRows();
                             });
}

void SupplierPickerScreen::applyState()
{
    m_results->showState(m_search.isLoading(), m_search.errorText(), !m_suppliers.empty());
}

void SupplierPickerScreen::rebuildRows()
{
    showRowsFor(m_results, m_suppliers, [this](const SupplierSummary& supplier, QWidget* parent) {
        auto* row = new SupplierPickerRow(supplier, parent);
        connect(row, &SupplierPickerRow::tapped, this, [this, supplier] { choose(supplier); });
        return row;
    });
}

void SupplierPickerScreen::choose(const SupplierSummary& supplier)
{
    Navigator::popFrom(this, QVariant::fromValue(supplier));
}

}  // namespace trovel
