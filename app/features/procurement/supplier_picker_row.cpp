/*
 * Builds one tappable search result from a SupplierSummary, all of it in the constructor: the
 * texts are copied into labels, so the row does not follow later changes of the supplier. The tap
 * comes from TappableCard, and whoever creates the row connects it.
 */
#include "features/procurement/supplier_picker_row.h"

#include "core/theme/app_colors.h"
#include "core/widgets/icon_font.h"
#include "core/widgets/styled_label.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace trovel {

SupplierPickerRow::SupplierPickerRow(const SupplierSummary& supplier, QWidget* parent) : TappableCard(parent)
{
    // The id sets rows apart by name, while the labels inside carry the same names in each row.
    setObjectName(QStringLiteral("supplier_picker_result_") + supplier.id);

    auto* icon = new QLabel(this);
    icon->setPixmap(IconFont::icon(QStringLiteral("local_shipping"), AppColors::pending, 28).pixmap(28, 28));
    QLabel* name = styledLabel(supplier.name, 15, QFont::DemiBold, AppColors::mainText, this);
    name->setObjectName(QStringLiteral("supplier_picker_name"));
    QString line = supplier.supplierCode;
    // Without a phone the line is the bare code, with no dangling separator.
    if (supplier.phone)
        line += QStringLiteral(" · ") + *supplier.phone;
    QLabel* subtitle = styledLabel(line, 12, QFont::Normal, AppColors::secondaryText, this);
    subtitle->setObjectName(QStringLiteral("supplier_picker_subtitle"));

    auto* texts = new QVBoxLayout;
    texts->setSpacing(4);
    texts->addWidget(name);
    texts->addWidget(subtitle);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(14, 10, 14, 10);
    layout->setSpacing(14);
    layout->addWidget(icon, 0, Qt::AlignVCenter);
    // The stretch of 1 hands spare width to the texts, so the icon keeps its size at the left.
    layout->addLayout(texts, 1);
}

}  // namespace trovel
