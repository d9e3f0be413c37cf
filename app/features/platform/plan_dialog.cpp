/*
 * Edits a plan code and an expiry date. The code lives in the drop-down until answer() reads it,
 * while the expiry is held in m_expiresAt, which pickExpiry() replaces after a pick and
 * showExpiry() writes on the button.
 */
#include "features/platform/plan_dialog.h"

#include "core/async/detach.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_theme.h"
#include "core/time/clock.h"
#include "core/ui/date_picker.h"
#include "core/widgets/drop_down.h"
#include "core/widgets/icon_font.h"
#include "features/platform/tenant_plan_codes.h"

#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace trovel {

PlanDialog::PlanDialog(QWidget* parent, const QString& planCode, std::optional<QDateTime> expiresAt)
    : FormDialog(parent, QStringLiteral("Edit Plan"), QStringLiteral("Save")), m_expiresAt(std::move(expiresAt))
{
    setObjectName(QStringLiteral("plan_dialog"));
    setMinimumWidth(380);
    submitButton()->setObjectName(QStringLiteral("plan_dialog_submit"));
    m_code = new DropDown(this);
    m_code->setObjectName(QStringLiteral("plan_dialog_code_field"));
    m_code->setAccessibleName(QStringLiteral("Plan"));
    QStringList codes = tenantPlanCodes();
    // An unlisted current code is added first, so indexOf finds an entry and the drop-down opens
    // on it.
    if (!codes.contains(planCode))
        codes.append(planCode);
    // Text and data are both the code; answer() reads the data.
    for (const QString& code : codes)
        m_code->addItem(code, code);
    m_code->setCurrentIndex(int(codes.indexOf(planCode)));
    content()->addWidget(m_code);

    m_expiry = new QPushButton(this);
    m_expiry->setObjectName(QStringLiteral("plan_dialog_expiry_field"));
    AppTheme::setKind(m_expiry, Kind::outlined);
    m_expiry->setIcon(IconFont::icon(QStringLiteral("calendar_today"), AppColors::primary, 18));
    connect(m_expiry, &QPushButton::clicked, this, [this] { detach(pickExpiry()); });
    content()->addWidget(m_expiry);
    showExpiry();
}

QCoro::Task<> PlanDialog::pickExpiry()
{
    QPointer<PlanDialog> self(this);
    const QDate today = Clock::today();
    QDate start = m_expiresAt ? m_expiresAt->toLocalTime().date() : today.addDays(startAheadDays);
    // A past expiry lies before the picker's first day, so with today at 10 March an expiry of 1
    // March starts at 10 March.
    if (start < today)
        start = today;
    const std::optional<QDate> picked = co_await pickDate(this, start, today, today.addDays(pickerSpanDays));
    // The dialog may be gone after the wait; without a picked day the old expiry stays, time of
    // day included.
    if (!self || !picked)
        co_return;
    m_expiresAt = QDateTime(*picked, QTime(0, 0), Qt::LocalTime);
    showExpiry();
}

void PlanDialog::showExpiry()
{
    m_expiry->setText(m_expiresAt ? QStringLiteral("Expires ") + m_expiresAt->toLocalTime().date().toString(Qt::ISODate)
                                  : QStringLiteral("No expiry set"));
}

PlanDialog::Result PlanDialog::answer() const
{
    return {m_code->currentData().toString(), m_expiresAt};
}

}  // namespace trovel
