#include "features/auth/device_row.h"

#include "core/format/date_format.h"
#include "core/theme/app_colors.h"
#include "core/widgets/icon_font.h"
#include "core/widgets/styled_label.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace trovel {

namespace {

const QColor iconSquare = QColor::fromRgba(0xFFF1F5F9);

QString rgba(const QColor& color, double opacity)
{
    return QStringLiteral("rgba(%1, %2, %3, %4)")
        .arg(color.red())
        .arg(color.green())
        .arg(color.blue())
        .arg(qRound(opacity * 255));
}

QLabel* phoneIcon(QWidget* parent)
{
    auto* icon = new QLabel(parent);
    icon->setFixedSize(40, 40);
    icon->setAlignment(Qt::AlignCenter);
    icon->setPixmap(IconFont::icon(QStringLiteral("phone_android"), AppColors::secondaryText, 22).pixmap(22, 22));
    icon->setStyleSheet(QStringLiteral("QLabel { background: %1; border-radius: 10px; }").arg(iconSquare.name()));
    return icon;
}

QLabel* statusBadge(const QString& status, const QColor& color, QWidget* parent)
{
    auto* badge = new QLabel(status, parent);
    badge->setObjectName(QStringLiteral("device_status_badge"));
    badge->setTextFormat(Qt::PlainText);
    badge->setStyleSheet(
        QStringLiteral("QLabel { color: %1; background: %2; border-radius: 8px; padding: 2px 8px; font-size: 11px; "
                       "font-weight: 700; }")
            .arg(color.name(), rgba(color, 0.12)));
    return badge;
}

QString detailLine(const RegisteredDevice& device)
{
    const QString separator = QStringLiteral(" · ");
    QString line = device.platform + separator + device.status;
    if (device.lastSeenAt)
        line += separator + QStringLiteral("Last seen ") + formatDateTime(*device.lastSeenAt);
    return line;
}

}  // namespace

QColor deviceStatusColor(const QString& status)
{
    if (status == QLatin1String("ACTIVE"))
        return AppColors::success;
    if (status == QLatin1String("REVOKED") || status == QLatin1String("DEACTIVATED"))
        return AppColors::error;
    return AppColors::pending;
}

DeviceRow::DeviceRow(const RegisteredDevice& device, QWidget* parent) : CardFrame(parent)
{
    setObjectName(QStringLiteral("device_item_") + device.id);
    const QColor color = deviceStatusColor(device.status);

    auto* name = styledLabel(device.displayName, 15, QFont::Bold, AppColors::mainText, this);
    name->setObjectName(QStringLiteral("device_name"));
    name->setWordWrap(false);
    auto* detail = styledLabel(detailLine(device), 12, QFont::Normal, color, this);
    detail->setObjectName(QStringLiteral("device_detail"));

    auto* heading = new QHBoxLayout;
    heading->setSpacing(8);
    heading->addWidget(name);
    heading->addWidget(statusBadge(device.status, color, this));
    heading->addStretch(1);
    auto* text = new QVBoxLayout;
    text->setSpacing(4);
    text->addLayout(heading);
    text->addWidget(detail);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(14, 12, 10, 12);
    row->setSpacing(12);
    row->addWidget(phoneIcon(this), 0, Qt::AlignTop);
    row->addLayout(text, 1);
    if (deviceCanBeRevoked(device.status)) {
        auto* revoke = new QToolButton(this);
        revoke->setObjectName(QStringLiteral("revoke_device_") + device.id);
        revoke->setIcon(IconFont::icon(QStringLiteral("block"), AppColors::error, 22));
        revoke->setIconSize(QSize(22, 22));
        revoke->setToolTip(QStringLiteral("Revoke"));
        revoke->setAccessibleName(QStringLiteral("Revoke"));
        revoke->setAutoRaise(true);
        revoke->setCursor(Qt::PointingHandCursor);
        connect(revoke, &QToolButton::clicked, this, &DeviceRow::revokeClicked);
        row->addWidget(revoke, 0, Qt::AlignVCenter);
    }
}

}  // namespace trovel
