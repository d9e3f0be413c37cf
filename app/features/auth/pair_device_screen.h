#pragma once

#include "features/auth/pairing_page.h"

#include <QCoro/QCoroTask>

namespace trovel {

class AppServices;
class BusyButton;
class FailureBox;
class LabelledField;

// Registers this installation with a pairing code from a signed-in device. It is pushed for a
// bool and pops itself with true once the server has accepted the registration.
class PairDeviceScreen : public PairingPage {
    Q_OBJECT
public:
    explicit PairDeviceScreen(AppServices& services, QWidget* parent = nullptr);

private:
    QCoro::Task<> registerDevice();
    void showError(const QString& message);

    AppServices& m_services;
    LabelledField* m_code;
    LabelledField* m_name;
    FailureBox* m_error;
    BusyButton* m_register;
};

}  // namespace trovel
