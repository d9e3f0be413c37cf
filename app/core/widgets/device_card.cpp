/*
 * Builds one device's row in a single pass from its content. Nothing here updates a card
 * afterwards, so a device whose status changes needs a new one. The card revokes nothing itself: a
 * click on the button is passed on as revokeClicked.
 */
#include "core/widgets/device_card.h"

#include "core/devices/device_revoking.h"
#include "core/theme/app_colors.h"
#include "core/widgets/icon_font.h"
#include "core/widgets/styled_label.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace trovel {

namespace {

QLabel* phoneIcon(QWidget* parent)
{
    auto* icon = new QLabel(parent);
    // The 22 pixel icon is centred in a 40 pixel square, which leaves 9 pixels on each side.
    icon->setFixedSize(40, 40);
    icon->setAlignment(Qt::AlignCenter);
    icon->setPixmap(IconFont::icon(QStringLiteral("phone_android"), AppColors::secondaryText, 22).pixmap(22, 22));
    icon->setStyleSheet(QStringLiteral("QLabel { background: %1; border-radius: 10px; }").arg(AppColors::chipGrey.name()));
    return icon;
}

// The status text in its colour on the same colour at 12 % opacity.
QLabel* statusPill(const QString& status, const QColor& color, QWidget* parent)
{
    auto* pill = new QLabel(status, parent);
    pill->setTextFormat(Qt::PlainText);
    pill->setAccessibleName(status);
    pill->setStyleSheet(
        QStringLiteral("QLabel { color: %1; background: rgba(%2, %3, %4, 31); border-radius: 10px; padding: 3px 10px;"
                       " font-size: 11px; font-weight: 700; }")
            .arg(color.name())
            .arg(color.red())
            .arg(color.green())
            .arg(color.blue()));
    return pill;
}

}  // namespace

DeviceCard::DeviceCard(const DeviceCardContent& content, const DeviceCardKeys& keys, QWidget* parent)
    : CardFrame(parent)
{
    // The id makes the card's name distinct within a list. The names of the texts below carry no
    // id and repeat from card to card, so look them up inside one card.
    setObjectName(keys.prefix + QStringLiteral("_item_") + content.id);

    QLabel* name = styledLabel(content.name, 15, QFont::Bold, AppColors::mainText, this);
    name->setObjectName(keys.prefix + QStringLiteral("_name"));
    name->setWordWrap(false);
    QLabel* pill = statusPill(content.status, content.statusColor, this);
    pill->setObjectName(keys.prefix + QStringLiteral("_status"));
    QLabel* line = styledLabel(content.line, 12, QFont::Normal, content.lineColor, this);
    line->setObjectName(keys.prefix + QStringLiteral("_line"));

    auto* heading = new QHBoxLayout;
    heading->setSpacing(8);
    heading->addWidget(name);
    heading->addWidget(pill);
    // The stretch takes the spare width, so the pill stays next to the name instead of drifting to
    // the far end.
    heading->addStretch(1);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(4);
    texts->addLayout(heading);
    texts->addWidget(line);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(14, 12, 10, 12);
    row->setSpacing(12);
    row->addWidget(phoneIcon(this), 0, Qt::AlignTop);
    row->addLayout(texts, 1);
    // The status text alone decides, once, whether the button exists; without it the texts take
    // the room.
    if (deviceCanBeRevoked(content.status)) {
        auto* revoke = new QToolButton(this);
        revoke->setObjectName(keys.revokePrefix + content.id);
        revoke->setIcon(IconFont::icon(QStringLiteral("block"), AppColors::error, 22));
        revoke->setIconSize(QSize(22, 22));
        revoke->setToolTip(QStringLiteral("Revoke"));
        revoke->setAccessibleName(QStringLiteral("Revoke"));
        revoke->setAutoRaise(true);
        revoke->setCursor(Qt::PointingHandCursor);
        // The signal carries no id, so the receiver has to know which card it connected.
        connect(revoke, &QToolButton::clicked, this, &DeviceCard::revokeClicked);
        row->addWidget(revoke, 0, Qt::AlignVCenter);
    }
}

}  // namespace trovel
