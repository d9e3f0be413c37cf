/*
 * Builds the small widgets and date texts that a tenant's billing view is put together from. The
 * two text functions turn moments into dates and hold the choice between stated and local time,
 * and the row builders use them so that the same kind of date reads alike wherever it appears.
 * Nothing is kept between calls: values are read once into labels, and a new value needs a new
 * row.
 */
#include "features/platform/tenant_billing_rows.h"

#include "core/format/date_format.h"
#include "core/theme/app_colors.h"
#include "core/widgets/styled_label.h"
#include "features/platform/platform_billing_records.h"
#include "features/platform/tenant_look.h"

#include <QDateTime>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace trovel {

namespace {

// One width for the label column, so that values in rows stacked above each other start at the
// same place.
constexpr int billingLabelWidth = 120;

}  // namespace

QString billingPeriodText(const QDateTime& start, const QDateTime& end)
{
    return formatDate(start.date()) + QStringLiteral(" – ") + formatDate(end.date());
}

QString billingLocalDate(const QDateTime& moment)
{
    // The shift comes before the time is dropped: 23:30 UTC on 30 June is 1 July for a reader at
    // UTC+2.
    return formatDate(moment.toLocalTime().date());
}

QWidget* billingDetailRow(const QString& label, const QString& value, const QString& key, QWidget* parent)
{
    return labelledValueRow(label, value, key, billingLabelWidth, 13, parent);
}

QFrame* billingRowDivider(QWidget* parent)
{
    auto* divider = new QFrame(parent);
    divider->setFixedHeight(1);
    divider->setStyleSheet(QStringLiteral("QFrame { background: %1; }").arg(AppColors::border.name()));
    return divider;
}

QWidget* subscriptionPaymentRow(const SubscriptionPayment& payment, QWidget* parent)
{
    auto* row = new QWidget(parent);
    // The payment's id makes the row's name its own, while the labels inside carry the same names
    // in every row.
    row->setObjectName(QStringLiteral("tenant_billing_payment_item_") + payment.id);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 4, 0, 4);
    line->setSpacing(12);
    auto* dates = new QVBoxLayout;
    dates->setSpacing(2);
    QLabel* paid = styledLabel(billingLocalDate(payment.paidAt), 14, QFont::DemiBold, AppColors::mainText, row);
    paid->setObjectName(QStringLiteral("tenant_billing_payment_date"));
    QLabel* period = styledLabel(billingPeriodText(payment.periodStart, payment.periodEnd), 12, QFont::Normal,
                                 AppColors::secondaryText, row);
    period->setObjectName(QStringLiteral("tenant_billing_payment_period"));
    dates->addWidget(paid);
    dates->addWidget(period);
    // Stretches of 3, 1 and 1 give the dates about three fifths of the width and keep the columns
    // of successive rows roughly aligned.
    line->addLayout(dates, 3);
    QLabel* method = styledLabel(payment.method, 13, QFont::Normal, AppColors::secondaryText, row);
    method->setObjectName(QStringLiteral("tenant_billing_payment_method"));
    line->addWidget(method, 1);
    QLabel* amount = styledLabel(payment.amount.toPlainString(), 14, QFont::Bold, AppColors::mainText, row);
    amount->setObjectName(QStringLiteral("tenant_billing_payment_amount"));
    amount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    line->addWidget(amount, 1);
    return row;
}

}  // namespace trovel
