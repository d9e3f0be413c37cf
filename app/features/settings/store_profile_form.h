#pragma once

#include "core/ui/latest_load.h"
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
// legal identity, contact, address, invoice prefix and receipt texts. It loads the profile and
// saves it when told; the button that tells it is the screen's, which follows savingChanged.
// Nothing typed is kept while a save runs, so the fields and the logo stay disabled meanwhile.
class StoreProfileForm : public QWidget {
    Q_OBJECT
public:
    explicit StoreProfileForm(AppServices& services, QWidget* parent = nullptr);

    const LatestLoad& profileLoad() const { return m_load; }
    bool isSaving() const { return m_saving; }

    QCoro::Task<> loadProfile();
    QCoro::Task<> saveProfile();

Q_SIGNALS:
    // A load began or ended.
    void loadChanged();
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

    void fill(const StoreProfile& profile);
    bool validate();
    StoreProfile drafted() const;
    std::optional<QString> logoToSave() const;
    void showLogo();
    void showSaving();

    AppServices& m_services;
    bool m_saving = false;
    std::optional<QString> m_storedLogo;
    LogoChoice m_logoChoice = LogoChoice::keep;
    QString m_pickedLogo;

    std::vector<TextField> m_fields;  // in the order of the profile
    QLabel* m_logoPreview;
    QPushButton* m_uploadLogo;
    QPushButton* m_removeLogo;
    LatestLoad m_load{this, [this] { Q_EMIT loadChanged(); }};
};

}  // namespace trovel
