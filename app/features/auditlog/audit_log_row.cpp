/*
 * Builds the card for one audit entry, with an icon on each side of a column of two labels, the
 * lower one filled by auditLogSubtitle. The entry is read only during construction, so a row does
 * not follow later changes to it.
 */
#include "features/auditlog/audit_log_row.h"

#include "core/format/date_format.h"
#include "core/theme/app_colors.h"
#include "core/widgets/icon_font.h"
#include "core/widgets/styled_label.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace trovel {

// Without an actor there are two parts and one separator, with one there are three parts and two
// separators. Joining a list keeps a missing actor from leaving a doubled dot.
QString auditLogSubtitle(const AuditLogEntry& entry)
{
    QStringList parts{entry.entityType};
    if (entry.actorName)
        parts.append(*entry.actorName);
    parts.append(formatDateTime(entry.createdAt));
    return parts.join(QStringLiteral(" \u00B7 "));
}

AuditLogRow::AuditLogRow(const AuditLogEntry& entry, QWidget* parent) : TappableCard(parent)
{
    setObjectName(QStringLiteral("audit_log_item_") + entry.id);
    const auto icon = [this](const QString& name, const QColor& color) {
        auto* label = new QLabel(this);
        label->setPixmap(IconFont::icon(name, color, 22).pixmap(22, 22));
        return label;
    };
    auto* texts = new QVBoxLayout;
    texts->setSpacing(3);
    QLabel* title = styledLabel(entry.actionCode, 14, QFont::Bold, AppColors::mainText, this);
    title->setObjectName(QStringLiteral("audit_log_row_title"));
    QLabel* subtitle = styledLabel(auditLogSubtitle(entry), 12, QFont::Normal, AppColors::secondaryText, this);
    subtitle->setObjectName(QStringLiteral("audit_log_row_subtitle"));
    texts->addWidget(title);
    texts->addWidget(subtitle);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(16, 12, 12, 12);
    layout->setSpacing(12);
    layout->addWidget(icon(QStringLiteral("shield"), AppColors::secondary));
    // The stretch of 1 gives the texts the spare width and so keeps the arrow at the far edge.
    layout->addLayout(texts, 1);
    layout->addWidget(icon(QStringLiteral("arrow_forward_ios"), AppColors::secondaryText));
}

}  // namespace trovel
