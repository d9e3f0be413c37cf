#pragma once

#include "core/ui/app_dialog.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QTimer>

#include <optional>

class QLabel;
class QPushButton;

namespace trovel {

class PairingCodeBox;
class PlatformApiClient;
class FailureBox;
class Spinner;

// "Device Pairing Code": asks the server for a tenant's pairing code once the dialog shows and
// counts down to its expiry once a second by the program's Clock. An expired code offers
// "Generate New Code"; a failed request keeps the code shown before. Closing drops a code still
// on its way.
class PairingCodeDialog : public AppDialog {
    Q_OBJECT
public:
    PairingCodeDialog(PlatformApiClient& client, QString tenantId, QWidget* parent);

    bool isBusy() const { return m_busy; }
    bool countdownRunning() const { return m_tick.isActive(); }
    bool expired() const { return m_expiresAt && m_remainingMs == 0; }

    // "Expires in 9:05 (at 14:32)": the time left, and the expiry in local time on a 24-hour clock.
    static QString expiryText(qint64 remainingMs, const QDateTime& expiresAt);

private:
    QCoro::Task<> generate();
    void tick();
    void showState();

    PlatformApiClient& m_client;
    QString m_tenantId;
    bool m_busy = false;
    std::optional<QString> m_code;
    std::optional<QDateTime> m_expiresAt;
    qint64 m_remainingMs = 0;
    std::optional<QString> m_errorText;
    QTimer m_tick;

    Spinner* m_spinner;
    FailureBox* m_error;
    PairingCodeBox* m_codeBox;
    QLabel* m_expiry;
    QPushButton* m_regenerate;
};

}  // namespace trovel
