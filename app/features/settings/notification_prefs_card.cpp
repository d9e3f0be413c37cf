/*
 * Builds a card of switches from a table and saves the whole set of preferences with one button.
 * The record in m_prefs is the truth and the buttons only mirror it: a click changes the record
 * and then redraws the switches from it. Until showPrefs has delivered a record, clicks and saves
 * do nothing. After a save the record is replaced by the server's reply, or read again through the
 * reload callback.
 */
#include "features/settings/notification_prefs_card.h"

#include "core/async/detach.h"
#include "core/errors/error_hooks.h"
#include "core/services/app_services.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_theme.h"
#include "core/ui/busy_flag_scope.h"
#include "core/ui/message_bar_host.h"
#include "core/ui/navigator.h"
#include "core/widgets/busy_button.h"
#include "core/widgets/styled_label.h"
#include "core/widgets/switch_button.h"
#include "shared/store/store_settings_api.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

#include <exception>

namespace trovel {

namespace {

// One row of the card. The member pointer ties the switch to its flag, so a single loop can build,
// flip and show them without a branch per preference.
struct PrefSwitch {
    const char* key;
    const char* title;
    const char* subtitle;
    bool NotificationPrefs::*field;
};

// The position in this table is also the index into m_switches, so both must keep the same order
// and length. A new preference needs just a row here once the record has its flag.
const PrefSwitch prefSwitches[] = {
    {"notify_sale_completed_switch", "Sale completed", "Every finalized sale, cash or credit",
     &NotificationPrefs::saleCompleted},
    {"notify_credit_sale_switch", "Credit sale", "A sale billed to a customer's account", &NotificationPrefs::creditSale},
    {"notify_credit_limit_breach_switch", "Credit limit exceeded", "A credit sale pushed a customer over their limit",
     &NotificationPrefs::creditLimitBreach},
    {"notify_low_stock_switch", "Low stock", "A product drops to or below its reorder level", &NotificationPrefs::lowStock},
    {"notify_out_of_stock_switch", "Out of stock", "A product runs out completely", &NotificationPrefs::outOfStock},
    {"notify_payment_overdue_switch", "Payment overdue",
     "Daily reminder of customers who still owe and haven't paid in a while", &NotificationPrefs::paymentOverdue},
};

}  // namespace

NotificationPrefsCard::NotificationPrefsCard(AppServices& services, Reload reload, QWidget* parent)
    : SectionCard(QStringLiteral("notifications_active"), QStringLiteral("Notification Preferences"),
                  QStringLiteral("Choose which events push a notification to this shop's devices"), parent,
                  AppColors::secondary),
      m_services(services),
      m_reload(std::move(reload))
{
    setObjectName(QStringLiteral("notification_prefs_card"));
    for (const PrefSwitch& pref : prefSwitches) {
        auto* texts = new QVBoxLayout;
        texts->setSpacing(2);
        texts->addWidget(styledLabel(QString::fromUtf8(pref.title), 14, QFont::DemiBold, AppColors::mainText, this));
        texts->addWidget(styledLabel(QString::fromUtf8(pref.subtitle), 12, QFont::Normal, AppColors::secondaryText, this));
        auto* toggle = new SwitchButton(this);
        toggle->setObjectName(QLatin1String(pref.key));
        toggle->setAccessibleName(QString::fromUtf8(pref.title));
        // The field is captured by value because the loop variable is gone by the time of a click.
        connect(toggle, &SwitchButton::clicked, this, [this, field = pref.field] {
            if (!m_prefs)
                return;
            NotificationPrefs changed = *m_prefs;
            // The new value comes from the record, not from the button's own checked state, so
            // showSwitches can then bring the button in line whatever the click did to it.
            changed.*field = !((*m_prefs).*field);
            m_prefs = changed;
            showSwitches();
        });
        auto* row = new QHBoxLayout;
        row->setSpacing(12);
        row->addLayout(texts, 1);
        row->addWidget(toggle, 0, Qt::AlignVCenter);
        body()->addLayout(row);
        m_switches.push_back(toggle);
    }
    m_save = new BusyButton(QStringLiteral("Save Notification Preferences"), Kind::filled, this);
    m_save->setObjectName(QStringLiteral("save_notification_prefs_button"));
    connect(m_save, &QPushButton::clicked, this, [this] { detach(save()); });
    body()->addWidget(m_save, 0, Qt::AlignRight);
}

void NotificationPrefsCard::showPrefs(NotificationPrefs prefs)
{
    m_prefs = std::move(prefs);
    showSwitches();
}

QCoro::Task<> NotificationPrefsCard::save()
{
    if (!m_prefs || m_saving)
        co_return;
    // The card may be destroyed while the request is out; the pointer then turns null, and no
    // member may be touched after a wait until it has been checked.
    QPointer<NotificationPrefsCard> self(this);
    // Held until the stored switches are back, from the reply or read again.
    const BusyFlagScope saving(this, m_saving, [this] { showSaving(); });
    try {
        QCoro::Task<NotificationPrefs> write = StoreSettingsApi(m_services.apiClient()).updateNotificationPrefs(*m_prefs);
        const SentWrite<NotificationPrefs> sent =
            co_await runWrite(this, std::move(write), {.done = QStringLiteral("Notification preferences saved")});
        // A save that was not taken leaves the record as the user set it, so pressing the button
        // again sends the same choices.
        if (!sent.taken() || !Navigator::stillOpen(self))
            co_return;
        if (sent.reply)
            showPrefs(*sent.reply);
        else
            co_await m_reload();
    } catch (...) {
        // Kept as a pointer so that the same failure can be both printed and put into the message.
        const std::exception_ptr failure = std::current_exception();
        printFailure(QStringLiteral("Saving the notification preferences failed: "), failure);
        if (Navigator::stillOpen(self))
            showMessageBar(QStringLiteral("Save failed: ") + errorText(failure));
    }
}

void NotificationPrefsCard::showSwitches()
{
    if (!m_prefs)
        return;
    for (std::size_t i = 0; i < m_switches.size(); ++i)
        m_switches[i]->setChecked((*m_prefs).*(prefSwitches[i].field));
}

void NotificationPrefsCard::showSaving()
{
    // Nothing switched while a save runs could be kept: the reply refills the switches.
    m_save->setBusy(m_saving);
    for (SwitchButton* toggle : m_switches)
        toggle->setEnabled(!m_saving);
}

}  // namespace trovel
