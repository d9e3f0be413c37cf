/*
 * Builds one tappable card of the staff list, all in its constructor. The row keeps no account of
 * its own, so a changed account needs a new row.
 */
#include "features/staff/staff_row.h"

#include "core/theme/app_colors.h"
#include "core/widgets/directory_row.h"
#include "core/widgets/styled_label.h"
#include "features/staff/staff_look.h"

#include <QHBoxLayout>
#include <QLabel>

namespace trovel {

StaffRow::StaffRow(const StaffSummary& staff, QWidget* parent) : TappableCard(parent)
{
    setObjectName(QStringLiteral("staff_item_") + staff.id);

    QLabel* name = styledLabel(staff.displayName, 15, QFont::Bold, AppColors::mainText, this);
    name->setObjectName(QStringLiteral("staff_row_name"));
    // The whole line takes one colour, so an account that is not active shows its username in the
    // error colour too.
    QLabel* line = styledLabel(staff.username + QStringLiteral(" \u00B7 ") + staff.status, 13, QFont::Normal,
                               staff.isActive() ? AppColors::secondaryText : AppColors::error, this);
    line->setObjectName(QStringLiteral("staff_row_status_line"));
    auto* details = new QHBoxLayout;
    details->setContentsMargins(0, 0, 0, 0);
    details->addWidget(line, 1);

    layOutDirectoryRow(this, staffBadge(staff.displayName, 44, this), name, details);
}

}  // namespace trovel
