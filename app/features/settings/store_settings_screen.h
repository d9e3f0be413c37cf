#pragma once

#include <QCoro/QCoroTask>
#include <QWidget>

namespace trovel {

class AppServices;
class BusyButton;
class LoadView;
class NotificationPrefsCard;
class StoreProfileForm;

// "Store Settings": the store profile form and, apart from it, the notification preferences
// card, each loaded and saved on its own. A failed profile load replaces the whole form, the
// notification card with it; a failed load of the switches shows in place of their card alone.
// A save the server took is reported even when its reply cannot be read, and read again.
// Failures that are not the server's refusals are caught here too.
class StoreSettingsScreen : public QWidget {
    Q_OBJECT
public:
    explicit StoreSettingsScreen(AppServices& services, QWidget* parent = nullptr);

    bool isLoading() const;
    bool isSaving() const;

private:
    QWidget* buildForm(AppServices& services);
    QCoro::Task<> loadProfile();
    QCoro::Task<> loadPrefs();

    AppServices& m_services;
    LoadView* m_profileView;
    LoadView* m_prefsView;
    StoreProfileForm* m_profile;
    NotificationPrefsCard* m_prefs;
    BusyButton* m_save;
};

}  // namespace trovel
