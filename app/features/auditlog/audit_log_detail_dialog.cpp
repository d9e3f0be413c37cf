/*
 * Shows one audit entry in a dialog titled with its action code. The constructor does all the
 * work: it stacks labels in a scrolling column, leaving out the parts the entry lacks, and puts a
 * close button below. The entry is read only while building, so it need not outlive the call.
 */
#include "features/auditlog/audit_log_detail_dialog.h"

#include "core/format/date_format.h"
#include "core/json/pretty_json.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_theme.h"
#include "core/widgets/scrolling_column.h"
#include "core/widgets/styled_label.h"

#include <QFontDatabase>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace trovel {

AuditLogDetailDialog::AuditLogDetailDialog(const AuditLogEntry& entry, QWidget* parent)
    : AppDialog(parent, entry.actionCode)
{
    setObjectName(QStringLiteral("audit_log_detail_dialog"));
    setMinimumWidth(480);
    const ScrollingColumn column = makeScrollingColumn(this, QMargins(0, 0, 0, 0), 8);
    column.area->setMinimumHeight(220);
    // Adds one label to the end of the column, so the order of the calls below is the order on
    // screen; key becomes the object name by which the label can be found.
    const auto line = [&column](const QString& text, const QString& key, QFont::Weight weight = QFont::Normal) {
        QLabel* label = styledLabel(text, 14, weight, AppColors::mainText, column.holder);
        label->setObjectName(key);
        column.rows->addWidget(label);
    };
    QString entity = QStringLiteral("Entity: ") + entry.entityType;
    // With type "order" and id "17" the line reads "Entity: order (17)"; without an id the
    // brackets are left out too.
    if (entry.entityId)
        entity += QStringLiteral(" (") + *entry.entityId + QLatin1Char(')');
    line(entity, QStringLiteral("audit_log_detail_entity"));
    line(formatDateTime(entry.createdAt), QStringLiteral("audit_log_detail_time"));
    if (entry.actorName)
        line(QStringLiteral("By: ") + *entry.actorName, QStringLiteral("audit_log_detail_actor"));
    if (entry.reason)
        line(QStringLiteral("Reason: ") + *entry.reason, QStringLiteral("audit_log_detail_reason"), QFont::DemiBold);
    // The heading and the JSON box appear together or not at all.
    if (entry.after) {
        line(QStringLiteral("Details"), QStringLiteral("audit_log_detail_heading"), QFont::Bold);
        auto* json = new QPlainTextEdit(prettyJson(*entry.after), column.holder);
        json->setObjectName(QStringLiteral("audit_log_detail_json"));
        json->setReadOnly(true);
        // A fixed-width font keeps the indentation of the formatted JSON aligned.
        json->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
        json->setMinimumHeight(160);
        column.rows->addWidget(json);
    }
    // Takes up spare height at the end, so a short entry stays together at the top.
    column.rows->addStretch(1);
    // Only the column scrolls; the close button is added to the dialog and not to the column.
    content()->addWidget(column.area);
    QPushButton* close = addButton(QStringLiteral("Close"), Kind::text);
    close->setObjectName(QStringLiteral("audit_log_detail_close"));
    // Its one action: Enter closes it.
    close->setDefault(true);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
}

}  // namespace trovel
