#pragma once

#include "core/ui/draft_dialog.h"
#include "features/products/location_detail.h"

#include <QCoro/QCoroTask>

#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;

namespace trovel {

class ApiClient;

struct LocationDraft {
    QString code;  // not sent on edit
    QString name;
    QString type;
    bool operator==(const LocationDraft&) const = default;
};

// "Add Location" or "Edit Location", the modal sheet of the location screen. It saves by
// itself and closes as accepted only once the server took the save; a failure shows inside it
// for another try. The code is typed only when adding and is never sent on edit; the sheet
// opens refilled with the draft of a save that failed, and one sent unchanged goes under the same
// key. A location whose type is none of the five keeps its code as one more entry, sent back
// unless changed.
class LocationForm : public DraftDialog<LocationDraft> {
    Q_OBJECT
public:
    // write is the pending create, or the pending update of the location edited.
    LocationForm(QWidget* parent, ApiClient& api, std::optional<LocationDetail> location,
                 PendingWrite<LocationDraft> write);

    bool isEdit() const { return m_location.has_value(); }
    // The save's refusal, or an empty text.
    QString errorText() const;

protected:
    QString check() override;
    // Sends the checked draft; the sheet closes only when the server has taken it.
    void accept() override;
    void showSending(bool sending) override;

private:
    QLineEdit* addField(const QString& label, const QString& key, QLabel*& message);
    QCoro::Task<> save();
    void showSaveLabel(bool sending);

    ApiClient& m_api;
    std::optional<LocationDetail> m_location;

    QLineEdit* m_code;
    QLineEdit* m_name;
    QComboBox* m_type;
    QLabel* m_codeMessage;
    QLabel* m_nameMessage;
    QLabel* m_error;
};

// The pending create of a location, and the pending update of one, kept for the signed-in account.
PendingWrite<LocationDraft> pendingLocationCreate(PendingWrites& writes);
PendingWrite<LocationDraft> pendingLocationUpdate(PendingWrites& writes, const QString& locationId);

// Opens the form: true once a save went through, false when it was dismissed.
QCoro::Task<bool> openLocationForm(QWidget* parent, ApiClient& api, std::optional<LocationDetail> location,
                                   PendingWrite<LocationDraft> write);

}  // namespace trovel
