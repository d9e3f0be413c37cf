#pragma once

#include "core/ui/app_dialog.h"
#include "core/ui/pending_form.h"
#include "features/products/location_detail.h"

#include <QCoro/QCoroTask>

#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace trovel {

class ApiClient;

// "Add Location" or "Edit Location", the modal sheet of the location screen. It saves by
// itself and closes as accepted only once the server took the save; a failure shows inside it
// for another try. The code is typed only when adding and is never sent on edit; an add opens
// refilled with the draft of one that failed. A location
// whose type is none of the five keeps its code as one more entry, sent back unless changed.
class LocationForm : public AppDialog {
    Q_OBJECT
public:
    // What a create sends; one kept unchanged is sent again under the same key.
    struct CreateDraft {
        QString code;
        QString name;
        QString type;
        bool operator==(const CreateDraft&) const = default;
    };

    LocationForm(QWidget* parent, ApiClient& api, std::optional<LocationDetail> location,
                 PendingWrite<CreateDraft> create);

    bool isEdit() const { return m_location.has_value(); }
    bool isSaving() const { return m_saving; }
    QString errorText() const;

protected:
    void dismissed() override;

private:
    QLineEdit* addField(const QString& label, const QString& key, QLabel*& message);
    bool validate();
    QCoro::Task<> save();
    void setSaving(bool saving);

    ApiClient& m_api;
    std::optional<LocationDetail> m_location;
    bool m_saving = false;
    std::optional<PendingForm<CreateDraft>> m_create;  // none when editing

    QLineEdit* m_code;
    QLineEdit* m_name;
    QComboBox* m_type;
    QLabel* m_codeMessage;
    QLabel* m_nameMessage;
    QLabel* m_error;
    QPushButton* m_save;
};

// Opens the form: true once a save went through, false when it was dismissed.
QCoro::Task<bool> openLocationForm(QWidget* parent, ApiClient& api, std::optional<LocationDetail> location,
                                   PendingWrite<LocationForm::CreateDraft> create);

}  // namespace trovel
