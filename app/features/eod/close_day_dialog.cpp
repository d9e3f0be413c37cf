/*
 * Takes the counted cash and a variance reason for closing the day. A first attempt opens with the
 * count focused; when a server message is given, the dialog opens with that message on top and the
 * reason focused, so the cashier can add what was asked for. The dialog does not work out a
 * variance itself, and check() looks only at the count.
 */
#include "features/eod/close_day_dialog.h"

#include "core/theme/app_colors.h"
#include "core/widgets/alert_banner.h"
#include "core/widgets/labelled_field.h"
#include "features/eod/eod_amounts.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace trovel {

CloseDayDialog::CloseDayDialog(QWidget* parent, std::optional<CloseFormResult> kept, const QString& serverMessage)
    : DraftDialog(parent, QStringLiteral("Close Cash Day"), QStringLiteral("Close Session"), std::move(kept))
{
    setObjectName(QStringLiteral("close_day_dialog"));
    setMinimumWidth(420);
    submitButton()->setObjectName(QStringLiteral("close_day_submit"));
    // Closing is marked with the error colours, which sets this button apart from an ordinary
    // confirmation.
    submitButton()->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: %2; }")
                                      .arg(AppColors::error.name(), AppColors::onError.name()));

    // Added to the content before the fields so that it stands above them.
    if (!serverMessage.isEmpty()) {
        auto* banner = new AlertBanner(serverMessage, false, this);
        banner->setObjectName(QStringLiteral("close_day_server_message"));
        content()->addWidget(banner);
    }
    auto* count = new LabelledField(QStringLiteral("Actual cash counted (₹)"), QStringLiteral("currency_rupee"), this);
    m_count = count->edit();
    m_count->setObjectName(QStringLiteral("close_actual_cash_field"));
    m_count->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    content()->addWidget(count);
    m_countMessage = addFieldMessage(QStringLiteral("close_actual_cash_message"));
    content()->addWidget(m_countMessage);
    auto* reason =
        new LabelledField(QStringLiteral("Variance reason (if any difference)"), QStringLiteral("edit_note"), this);
    m_reason = reason->edit();
    m_reason->setObjectName(QStringLiteral("close_variance_reason_field"));
    content()->addWidget(reason);

    // The count comes back with the reason: a kept count of 4980 is filled in again, and with a
    // server message the cursor goes to the reason, leaving the count as it was.
    if (const std::optional<CloseFormResult>& filled = refill()) {
        m_count->setText(amountFieldText(filled->actualCash));
        m_reason->setText(filled->varianceReason);
    }
    (serverMessage.isEmpty() ? m_count : m_reason)->setFocus();
}

CloseDayDialog::Result CloseDayDialog::answer() const
{
    return {parseTypedAmount(m_count->text()).value_or(Decimal()), m_reason->text().trimmed()};
}

QString CloseDayDialog::check()
{
    // An empty drawer is a valid count, so only negative or unreadable text is refused. An empty
    // reason passes too, as whether one is needed is for the server to say.
    const std::optional<Decimal> amount = parseTypedAmount(m_count->text());
    if (!amount || amount->sign() < 0)
        setFieldMessage(m_countMessage, QStringLiteral("Enter a valid amount (zero or more)"));
    return {};
}

}  // namespace trovel
