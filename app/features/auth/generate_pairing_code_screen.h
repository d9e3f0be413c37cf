#pragma once

#include "features/auth/pairing_page.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QTimer>

#include <functional>
#include <optional>

class QLabel;

namespace trovel {

class AppServices;
class BusyButton;
class FailureBox;
class PairingCodeBox;

// Asks the server for a pairing code and counts down to its expiry once a second.
class GeneratePairingCodeScreen : public PairingPage {
    Q_OBJECT
public:
    // What the countdown takes as now; the system clock unless a test sets another.
    using Clock = std::function<QDateTime()>;

    explicit GeneratePairingCodeScreen(AppServices& services, QWidget* parent = nullptr);

    void setClock(Clock clock) { m_clock = std::move(clock); }
    bool countdownRunning() const { return m_countdown.isActive(); }

private:
    QCoro::Task<> generate();
    void tick();
    void copyCode();
    void showState();
    bool expired() const { return m_expiry && m_remainingMs == 0; }

    AppServices& m_services;
    Clock m_clock = &QDateTime::currentDateTimeUtc;
    std::optional<QString> m_code;
    std::optional<QDateTime> m_expiry;
    qint64 m_remainingMs = 0;
    QTimer m_countdown;

    PairingCodeBox* m_codeBox;
    QLabel* m_countdownPill;
    FailureBox* m_error;
    BusyButton* m_generate;
};

}  // namespace trovel
