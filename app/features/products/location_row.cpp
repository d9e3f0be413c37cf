/*
 * Shows one stock location as a card with an edit button and an active switch. The constructor
 * builds it from a LocationDetail and only passes actions on: a tap on the card or the pencil
 * gives editRequested, and the switch gives switchToggled. Saving the change is left to whoever
 * listens.
 */
#include "features/products/location_row.h"

#include "core/theme/app_colors.h"
#include "core/widgets/icon_font.h"
#include "core/widgets/switch_button.h"
#include "core/widgets/styled_label.h"
#include "features/products/location_type.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace trovel {

namespace {

// Opacity runs from 0 to 1, so an inactive row is drawn at just over half strength.
constexpr qreal inactiveLocationOpacity = 0.55;

}  // namespace

LocationRow::LocationRow(const LocationDetail& location, QWidget* parent) : TappableCard(parent)
{
    // The id is in the names of the row, the edit button and the switch, so each can be found for
    // one location; the two labels have fixed names.
    setObjectName(QStringLiteral("location_item_") + location.id);
    connect(this, &TappableCard::tapped, this, &LocationRow::editRequested);

    auto* icon = new QLabel(this);
    icon->setPixmap(IconFont::icon(QStringLiteral("warehouse"), AppColors::primary, 26).pixmap(26, 26));
    // A location named "Main Store" with the code MAIN reads "Main Store (MAIN)".
    QLabel* title = styledLabel(location.name + QStringLiteral(" (") + location.code + QLatin1Char(')'), 15,
                                QFont::DemiBold, AppColors::mainText, this);
    title->setObjectName(QStringLiteral("location_title"));
    QString kind = locationTypeLabel(location.type);
    // The state is also put in words, so it does not rest on the dimming alone.
    if (!location.active)
        kind += QStringLiteral(" · Inactive");
    QLabel* subtitle = styledLabel(kind, 12, QFont::Normal, AppColors::secondaryText, this);
    subtitle->setObjectName(QStringLiteral("location_subtitle"));
    auto* texts = new QVBoxLayout;
    texts->setSpacing(4);
    texts->addWidget(title);
    texts->addWidget(subtitle);

    auto* edit = new QToolButton(this);
    edit->setObjectName(QStringLiteral("location_edit_") + location.id);
    edit->setIcon(IconFont::icon(QStringLiteral("edit"), AppColors::secondaryText, 20));
    edit->setToolTip(QStringLiteral("Edit"));
    edit->setAccessibleName(QStringLiteral("Edit"));
    edit->setAutoRaise(true);
    edit->setCursor(Qt::PointingHandCursor);
    // The same signal as a tap on the card, so a listener needs one handler for both.
    connect(edit, &QToolButton::clicked, this, &LocationRow::editRequested);

    auto* active = new SwitchButton(this);
    active->setObjectName(QStringLiteral("location_active_switch_") + location.id);
    active->setAccessibleName(QStringLiteral("Active"));
    // Set before the signal is connected, so showing the stored state cannot be taken for a change
    // by the user.
    active->setChecked(location.active);
    active->setCursor(Qt::PointingHandCursor);
    connect(active, &SwitchButton::clicked, this, &LocationRow::switchToggled);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(14, 10, 14, 10);
    layout->setSpacing(12);
    layout->addWidget(icon, 0, Qt::AlignVCenter);
    layout->addLayout(texts, 1);
    layout->addWidget(edit, 0, Qt::AlignVCenter);
    layout->addWidget(active, 0, Qt::AlignVCenter);

    // The effect covers the row with all its children but disables none of them, so an inactive
    // location can still be edited or switched on again. The widget takes ownership of the effect.
    if (!location.active) {
        auto* dim = new QGraphicsOpacityEffect(this);
        dim->setOpacity(inactiveLocationOpacity);
        setGraphicsEffect(dim);
    }
}

}  // namespace trovel
