#pragma once

#include "core/decimal.h"
#include "features/eod/cash_movement_dialog.h"
#include "features/eod/close_day_dialog.h"
#include "shared/eod/cash_movement.h"
#include "shared/eod/eod_session.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QWidget>

#include <optional>
#include <vector>

class QVBoxLayout;

namespace trovel {

class AppServices;
class LoadView;

// "Cash Register (EOD)": today's cash drawer. The day is opened with a counted float, cash paid
// in and out is recorded, the close is a blind count that the server reckons (asking for a
// reason when the count differs), and a closed day can be reopened for a correction. Every
// figure comes from the server. The opening, a movement, the close and the reopen keep their
// draft in the session when their request fails, even when the screen is left: the dialog comes
// back filled, and an unchanged retry repeats the request's Idempotency-Key, so a lost reply never
// books twice. Cancelling the filled dialog drops the draft; while a request is under way, the
// button that sends it again is disabled.
class EodScreen : public QWidget {
    Q_OBJECT
public:
    explicit EodScreen(AppServices& services, QWidget* parent = nullptr);

    bool isLoading() const;
    bool isNotOpened() const { return m_notOpened; }
    const std::optional<EodSession>& session() const { return m_session; }
    const std::vector<CashMovement>& movements() const { return m_movements; }

    // The session, then the day's movements; NOT_FOUND for the session means no day is open.
    QCoro::Task<> load();
    QCoro::Task<> openDay();
    QCoro::Task<> recordMovement();
    QCoro::Task<> closeDay();
    QCoro::Task<> reopenDay();

private:
    // The date and the day as now read: the not-opened card, or the session with its actions.
    void rebuildDay();

    AppServices& m_services;
    std::optional<EodSession> m_session;
    std::vector<CashMovement> m_movements;
    bool m_notOpened = false;

    QVBoxLayout* m_column;
    QWidget* m_date = nullptr;
    QWidget* m_day = nullptr;
    LoadView* m_view;
};

}  // namespace trovel
