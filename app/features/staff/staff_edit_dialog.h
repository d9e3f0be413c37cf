#pragma once

#include "core/ui/form_dialog.h"
#include "features/staff/staff_records.h"

#include <QCoro/QCoroTask>

class QLabel;
class QLineEdit;

namespace trovel {

class ApiClient;

// "Edit Staff Profile": the display name, phone and e-mail of an account. It saves itself and
// closes as accepted once the server took the change; a refusal stays open with its message.
class StaffEditDialog : public FormDialog {
    Q_OBJECT
public:
    StaffEditDialog(QWidget* parent, ApiClient& api, const StaffDetail& account);

protected:
    QString check() override;
    void accept() override;

private:
    QCoro::Task<> save();
    void showSaving();

    ApiClient& m_api;
    QString m_userId;
    bool m_saving = false;
    QLineEdit* m_displayName;
    QLineEdit* m_phone;
    QLineEdit* m_email;
    QLabel* m_displayNameMessage;
    QLabel* m_saveError;
};

// Answers whether the profile was saved.
QCoro::Task<bool> askStaffEdit(QWidget* parent, ApiClient& api, StaffDetail account);

}  // namespace trovel
