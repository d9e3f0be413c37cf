#pragma once

#include "core/ui/write_step.h"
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

namespace trovel {

class AppServices;
class SectionCard;

// The store profile as a form: the logo card (the logo becomes a data URI) and the cards of the
// legal identity, contact, address, invoice prefix and receipt texts. It shows the profile its
// screen loaded and saves it when told; the button that tells it is the screen's, which follows
// savingChanged. Nothing typed is kept while a save runs, so the fields and the logo stay
// disabled meanwhile, until the stored profile is back in them.
class StoreProfileForm : public QWidget {
    Q_OBJECT
public:
    // reload reads the profile again, for a save whose reply could not be read.
    StoreProfileForm(AppServices& services, Reload reload, QWidget* parent = nullptr);

    bool isSaving() const { return m_saving; }

    void fill(const StoreProfile& profile);
    QCoro::Task<> saveProfile();

Q_SIGNALS:
    void savingChanged(bool saving);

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

    QCoro::Task<> pickLogo();

    SectionCard* buildLogoCard();
    TextField& addField(SectionCard* card, const QString& label, const QString& icon, const QString& key,
                        bool required, bool twoLines = false);

    bool validate();
    StoreProfile drafted() const;
    std::optional<QString> logoToSave() const;
    void showLogo();
    void showSaving();

    AppServices& m_services;
    Reload m_reload;
    bool m_saving = false;
    std::optional<QString> m_storedLogo;
    LogoChoice m_logoChoice = LogoChoice::keep;
    QString m_pickedLogo;

    std::vector<TextField> m_fields;  // in the order of the profile
    QLabel* m_logoPreview;
    QPushButton* m_uploadLogo;
    QPushButton* m_removeLogo;
};

}  // namespace trovel
