/*
 * Builds a form with the given message above a single reason field, and gives the typed reason to
 * the coroutine that awaits the dialog.
 */
#include "features/pos/credit_override_dialog.h"

#include "core/theme/app_colors.h"
#include "core/widgets/labelled_field.h"
#include "core/widgets/styled_label.h"

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace trovel {

CreditOverrideDialog::CreditOverrideDialog(QWidget* parent, const QString& message)
    : FormDialog(parent, QStringLiteral("Credit Limit Exceeded"), QStringLiteral("Override & Charge"))
{
    setObjectName(QStringLiteral("credit_override_dialog"));
    setMinimumWidth(420);
    QLabel* text = styledLabel(message, 14, QFont::Normal, AppColors::mainText, this);
    text->setObjectName(QStringLiteral("credit_override_message"));
    content()->addWidget(text);
    auto* field = new LabelledField(QStringLiteral("Reason for override"), QStringLiteral("edit_note"), this);
    m_reason = field->edit();
    m_reason->setObjectName(QStringLiteral("override_reason_field"));
    content()->addWidget(field);
    m_reason->setFocus();
}

CreditOverrideDialog::Result CreditOverrideDialog::answer() const
{
    // A reason of three blanks becomes an empty string, which is still an answer; callers of
    // askCreditOverride() tell a cancel by the optional holding no value, not by empty text.
    return m_reason->text().trimmed();
}

QCoro::Task<std::optional<QString>> askCreditOverride(QWidget* parent, QString message)
{
    // The message is a by-value parameter, so the coroutine owns its copy and does not depend on
    // the caller's string across a suspension.
    co_return co_await askForm(new CreditOverrideDialog(parent, message));
}

}  // namespace trovel
