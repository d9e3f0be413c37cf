#pragma once

#include <QWidget>

class QStackedWidget;

namespace trovel {

class AppServices;
class BusyButton;
class ErrorBox;
class NotificationPrefsCard;
class StoreProfileForm;

// "Store Settings": the store profile form and, apart from it, the notification preferences
// card, each loaded and saved on its own. The profile's load decides the screen's page: a failed
// one replaces the whole form, the notification card with it. A save the server took is reported
// even when its reply cannot be read, and read again. Failures that are not the server's
// refusals are caught here too.
class StoreSettingsScreen : public QWidget {
    Q_OBJECT
public:
    explicit StoreSettingsScreen(AppServices& services, QWidget* parent = nullptr);

    bool isLoading() const;
    bool isSaving() const;

private:
    QWidget* buildForm(AppServices& services);
    void applyState();

    QStackedWidget* m_pages;
    ErrorBox* m_error;
    StoreProfileForm* m_profile;
    NotificationPrefsCard* m_prefs;
    BusyButton* m_save;
};

}  // namespace trovel
