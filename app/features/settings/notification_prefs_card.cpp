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
#include "features/settings/save_then_apply.h"
#include "shared/store/store_settings_api.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScopeGuard>
#include <QVBoxLayout>

#include <exception>
#include <functional>

namespace trovel {

namespace {

struct PrefSwitch {
    const char* key;
    const char* title;
    const char* subtitle;
    bool NotificationPrefs::*field;
};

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

NotificationPrefsCard::NotificationPrefsCard(AppServices& services, QWidget* parent)
    : SectionCard(QStringLiteral("notifications_active"), QStringLiteral("Notification Preferences"),
                  QStringLiteral("Choose which events push a notification to this shop's devices"), parent,
                  AppColors::secondary),
      m_services(services)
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
        connect(toggle, &SwitchButton::clicked, this, [this, field = pref.field] {
            if (!m_prefs)
                return;
            NotificationPrefs changed = *m_prefs;
            changed.*field = !((*m_prefs).*field);
            m_prefs = changed;
            showPrefs();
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
    showPrefs();
}

QCoro::Task<> NotificationPrefsCard::load()
{
    QPointer<NotificationPrefsCard> self(this);
    const auto loaded = qScopeGuard([&] {
        if (self) {
            m_loading = false;
            showPrefs();
        }
    });
    try {
        const NotificationPrefs prefs = co_await StoreSettingsApi(m_services.apiClient()).getNotificationPrefs();
        if (self)
            m_prefs = prefs;
    } catch (...) {
        // The card stays hidden and nothing is said: the profile works on without it.
        printFailure(QStringLiteral("StoreSettingsScreen._loadNotificationPrefs failed: "), std::current_exception());
    }
}

QCoro::Task<> NotificationPrefsCard::save()
{
    if (!m_prefs || m_saving)
        co_return;
    QPointer<NotificationPrefsCard> self(this);
    const BusyFlagScope saving(this, m_saving, [this] { showSaving(); });
    try {
        StoreSettingsApi api(m_services.apiClient());
        QCoro::Task<NotificationPrefs> write = api.updateNotificationPrefs(*m_prefs);
        const std::function<void(NotificationPrefs)> apply = [this](NotificationPrefs stored) {
            m_prefs = std::move(stored);
            showPrefs();
        };
        const Reload reload = [self]() -> QCoro::Task<> {
            if (self)
                co_await self->load();
        };
        QCoro::Task<> settling =
            saveThenApply(this, std::move(write), QStringLiteral("Notification preferences saved"), apply, reload);
        co_await std::move(settling);
    } catch (...) {
        const std::exception_ptr failure = std::current_exception();
        printFailure(QStringLiteral("StoreSettingsScreen._saveNotificationPrefs failed: "), failure);
        if (Navigator::stillOpen(self))
            showMessageBar(QStringLiteral("Save failed: ") + errorText(failure));
    }
}

void NotificationPrefsCard::showPrefs()
{
    setVisible(!m_loading && m_prefs.has_value());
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
