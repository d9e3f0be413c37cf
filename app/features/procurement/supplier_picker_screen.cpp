/*
 * Lets the user search for a supplier and hands the chosen one back to the screen that opened this
 * one. The SearchedList drives the work: it takes the field's query, calls fetchSuppliers for the
 * results and makeRow for a widget per result. A tap on a row leads to choose, which closes the
 * screen with that supplier.
 */
#include "features/procurement/supplier_picker_screen.h"

#include "core/async/detach.h"
#include "core/services/app_services.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_theme.h"
#include "core/ui/first_show.h"
#include "core/ui/navigator.h"
#include "core/widgets/screen_title_bar.h"
#include "core/widgets/search_field.h"
#include "features/procurement/supplier_picker_row.h"
#include "shared/suppliers/supplier_api.h"

#include <QVBoxLayout>

namespace trovel {

SupplierPickerScreen::SupplierPickerScreen(AppServices& services, QWidget* parent)
    : QWidget(parent), m_services(services)
{
    AppTheme::fillBackground(this);

    m_field = new SearchField(QStringLiteral("supplier_picker_search_field"),
                              QStringLiteral("Search supplier by name, code, or GSTIN"), this);

    SearchResultsLook look;
    look.namePrefix = QStringLiteral("supplier_picker");
    look.accent = AppColors::pending;
    look.track = AppColors::pendingLight;
    look.errorTopMargin = 0;
    look.rowMargins = QMargins(16, 12, 16, 12);
    look.emptyIcon = QStringLiteral("local_shipping");
    look.emptyText = QStringLiteral("No suppliers found");
    // Both callbacks capture this; the list is a child of the screen, so it is destroyed along
    // with it.
    m_list = new SearchedList<SupplierSummary>(
        this, m_field, look, searchDelayMs, [this](QString query) { return fetchSuppliers(std::move(query)); },
        [this](const SupplierSummary& supplier, QWidget* parent) { return makeRow(supplier, parent); });

    auto* top = new QVBoxLayout;
    top->setContentsMargins(16, 12, 16, 8);
    top->addWidget(m_field);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(new ScreenTitleBar(QStringLiteral("Select Supplier for GRN"), this));
    layout->addLayout(top);
    layout->addWidget(m_list, 1);

    // Focus given to the screen as a whole goes to the field, so typing can start at once.
    setFocusProxy(m_field);
    focusOnFirstShow(this, m_field);
    // A constructor cannot await, so the first search runs detached; it comes last because it
    // needs the list and the field.
    detach(m_list->search());
}

QCoro::Task<std::vector<SupplierSummary>> SupplierPickerScreen::fetchSuppliers(QString query)
{
    // The SupplierApi is a temporary, but it lives until the whole expression ends, the wait
    // included.
    co_return co_await SupplierApi(m_services.apiClient()).search(query);
}

QWidget* SupplierPickerScreen::makeRow(const SupplierSummary& supplier, QWidget* parent)
{
    auto* row = new SupplierPickerRow(supplier, parent);
    // The supplier is captured by copy, since the reference passed in need not outlive this call,
    // while a tap comes later.
    connect(row, &SupplierPickerRow::tapped, this, [this, supplier] { choose(supplier); });
    return row;
}

void SupplierPickerScreen::choose(const SupplierSummary& supplier)
{
    Navigator::popFrom(this, QVariant::fromValue(supplier));
}

}  // namespace trovel
