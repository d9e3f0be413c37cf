#pragma once

#include "core/widgets/section_card.h"
#include "shared/store/notification_prefs.h"

#include <QCoro/QCoroTask>

#include <optional>
#include <vector>

namespace trovel {

class AppServices;
class BusyButton;
class SwitchButton;

// The notification switches of the store settings, loaded and saved on their own. The card
// stays hidden until they have loaded, and for good when they could not be: the profile works
// on without them. Nothing is sent until its save button is pressed, and the switches stay
// disabled while the save runs.
class NotificationPrefsCard : public SectionCard {
    Q_OBJECT
public:
    explicit NotificationPrefsCard(AppServices& services, QWidget* parent = nullptr);

    QCoro::Task<> load();

private:
    QCoro::Task<> save();
    void showPrefs();
    void showSaving();

    AppServices& m_services;
    std::optional<NotificationPrefs> m_prefs;
    bool m_loading = true;
    bool m_saving = false;

    std::vector<SwitchButton*> m_switches;  // in the order of the record
    BusyButton* m_save;
};

}  // namespace trovel
