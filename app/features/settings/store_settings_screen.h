#pragma once

#include "core/ui/latest_load.h"
#include "shared/store/notification_prefs.h"
#include "shared/store/store_profile.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QWidget>

#include <optional>
#include <vector>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;

namespace trovel {

class AppServices;
class BusyButton;
class ErrorBox;
class SectionCard;
class SwitchButton;

// "Store Settings": the store profile (legal identity, contact, address, invoice prefix, receipt
// texts and the logo, which the screen turns into a data URI) and, apart from it, the
// notification switches. Each is loaded and saved on its own; nothing is sent until one of the
// two save buttons is pressed, and what a save would refill stays disabled while it runs. A save
// the server took is reported even when its reply cannot be read, and read again. Failures that
// are not the server's refusals are caught here too.
class StoreSettingsScreen : public QWidget {
    Q_OBJECT
public:
    explicit StoreSettingsScreen(AppServices& services, QWidget* parent = nullptr);

    bool isLoading() const { return m_load.isLoading(); }
    bool isSaving() const { return m_saving; }
    bool isSavingPrefs() const { return m_prefsSaving; }
    const std::optional<NotificationPrefs>& prefs() const { return m_prefs; }

private:
    // What the logo will be on the next save.
    enum class LogoChoice { keep, removed, picked };

    // One text field of the profile and the message under it.
    struct TextField {
        QString label;
        bool required = false;
        QLineEdit* line = nullptr;      // one of these two
        QPlainTextEdit* block = nullptr;
        QLabel* message = nullptr;

        QString text() const;
        void setText(const QString& text) const;
    };

    QCoro::Task<> loadProfile();
    QCoro::Task<> loadPrefs();
    QCoro::Task<> saveProfile();
    QCoro::Task<> savePrefs();
    QCoro::Task<> pickLogo();

    QWidget* buildForm();
    SectionCard* buildLogoCard(QWidget* parent);
    SectionCard* buildPrefsCard(QWidget* parent);
    TextField& addField(SectionCard* card, const QString& label, const QString& icon, const QString& key,
                        bool required, bool twoLines = false);

    void fill(const StoreProfile& profile);
    bool validate();
    StoreProfile drafted() const;
    std::optional<QString> logoToSave() const;
    void showLogo();
    void showPrefs();
    void showSaving();
    void applyState();

    AppServices& m_services;
    bool m_saving = false;
    std::optional<QString> m_storedLogo;
    LogoChoice m_logoChoice = LogoChoice::keep;
    QString m_pickedLogo;
    std::optional<NotificationPrefs> m_prefs;
    bool m_prefsLoading = true;
    bool m_prefsSaving = false;

    std::vector<TextField> m_fields;  // in the order of the profile
    QStackedWidget* m_pages;
    ErrorBox* m_error;
    QLabel* m_logoPreview;
    QPushButton* m_uploadLogo;
    QPushButton* m_removeLogo;
    SectionCard* m_prefsCard;
    std::vector<SwitchButton*> m_switches;  // in the order of the record
    BusyButton* m_savePrefs;
    BusyButton* m_save;
    LatestLoad m_load{this, [this] { applyState(); }};
};

}  // namespace trovel
