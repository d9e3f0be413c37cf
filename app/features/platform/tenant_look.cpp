/*
 * Maps status codes to theme colours and builds the small widgets that show a tenant's or user's
 * name, status and details. The three status mappings are separate because the same code can
 * differ in colour between them, and each has its own colour for codes it does not know. The
 * widget builders take their colours from the caller, so a pill or badge does not depend on a
 * particular mapping.
 */
#include "features/platform/tenant_look.h"

#include "core/theme/app_colors.h"
#include "core/widgets/box_decoration.h"
#include "core/widgets/card_frame.h"
#include "core/widgets/directory_row.h"
#include "core/widgets/styled_label.h"

#include <QHBoxLayout>
#include <QLabel>

namespace trovel {

namespace {

// The alpha of 31 out of 255 is about 12 %; the colour (5, 150, 105) gives "rgba(5, 150, 105,
// 31)".
QString tintOf(const QColor& color)
{
    return QStringLiteral("rgba(%1, %2, %3, %4)").arg(color.red()).arg(color.green()).arg(color.blue()).arg(31);
}

}  // namespace

// The match is exact and case-sensitive, so "active" falls through to the error colour.
QColor tenantStatusColor(const QString& status)
{
    if (status == QLatin1String("ACTIVE"))
        return AppColors::success;
    if (status == QLatin1String("SUSPENDED"))
        return AppColors::pending;
    return AppColors::error;
}

// An unknown device status counts as pending, whereas an unknown tenant status counts as an error.
QColor consoleDeviceStatusColor(const QString& status)
{
    if (status == QLatin1String("ACTIVE"))
        return AppColors::success;
    if (status == QLatin1String("REVOKED"))
        return AppColors::error;
    return AppColors::pending;
}

// SUSPENDED takes the error colour here but the pending colour for a tenant; merging the two
// functions would change one of them.
QColor subscriptionStatusColor(const QString& status)
{
    if (status == QLatin1String("ACTIVE"))
        return AppColors::success;
    if (status == QLatin1String("PAST_DUE"))
        return AppColors::pending;
    if (status == QLatin1String("SUSPENDED"))
        return AppColors::error;
    return AppColors::secondaryText;
}

QString tenantInitial(const QString& name)
{
    return name.isEmpty() ? QStringLiteral("?") : name.left(1).toUpper();
}

QLabel* statusPill(const QString& text, const QColor& color, const QString& key, QWidget* parent)
{
    auto* pill = new QLabel(text, parent);
    pill->setObjectName(key);
    // Plain text keeps Qt from reading markup in a text that comes from a record.
    pill->setTextFormat(Qt::PlainText);
    pill->setAccessibleName(text);
    pill->setStyleSheet(QStringLiteral("QLabel { color: %1; background: %2; border-radius: 10px; padding: 3px 10px;"
                                       " font-size: 11px; font-weight: 700; }")
                            .arg(color.name(), tintOf(color)));
    return pill;
}

QWidget* initialBadge(const QString& name, const QColor& from, const QColor& to, int size, QWidget* parent)
{
    auto* text = new QLabel(tenantInitial(name));
    text->setObjectName(QStringLiteral("initial_badge_text"));
    text->setTextFormat(Qt::PlainText);
    text->setAlignment(Qt::AlignCenter);
    // The initial is two fifths of the badge in whole pixels: 22 for a size of 56, 17 for 44.
    text->setStyleSheet(QStringLiteral("color: white; font-weight: 700; font-size: %1px; background: transparent;")
                            .arg(size * 2 / 5));
    CardFrame* badge = gradientAvatar(diagonalGradient(from, to), size, text, parent);
    badge->setAccessibleName(text->text());
    return badge;
}

QWidget* labelledValueRow(const QString& label, const QString& value, const QString& key, int labelWidth,
                          int labelPointSize, QWidget* parent)
{
    auto* row = new QWidget(parent);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(8);
    QLabel* name = styledLabel(label, labelPointSize, QFont::Normal, AppColors::secondaryText, row);
    // The fixed width lines up the values of rows placed under one another.
    name->setFixedWidth(labelWidth);
    line->addWidget(name, 0, Qt::AlignTop);
    QLabel* shown = styledLabel(value, 13, QFont::DemiBold, AppColors::mainText, row);
    shown->setObjectName(key);
    line->addWidget(shown, 1);
    return row;
}

}  // namespace trovel
