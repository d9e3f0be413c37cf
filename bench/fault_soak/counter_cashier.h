#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

class QDialog;

namespace trovel::soak {

// The person at the counter answering the checkout's dialogs: every confirmation sheet is
// confirmed, a credit override is given the reason of the sale being charged, every notice of a
// sale queued offline is acknowledged. Answers stand ready at all times, so no dialog waits for
// a person; a dialog of another kind is closed and noted.
class CounterCashier : public QObject {
    Q_OBJECT
public:
    CounterCashier();
    ~CounterCashier() override;

    // What the cashier types when a credit override is asked for.
    void setOverrideReason(QString reason) { m_overrideReason = std::move(reason); }

    int sheetsConfirmed() const { return m_sheetsConfirmed; }
    int overridesGiven() const { return m_overridesGiven; }
    int offlineNoticesSeen() const { return m_offlineNoticesSeen; }
    const QStringList& otherDialogs() const { return m_otherDialogs; }

Q_SIGNALS:
    // A dialog was answered.
    void answered();

private:
    void standReady();
    void answer(QDialog& dialog);

    QString m_overrideReason;
    int m_sheetsConfirmed = 0;
    int m_overridesGiven = 0;
    int m_offlineNoticesSeen = 0;
    QStringList m_otherDialogs;
};

// Some dialog is open on screen.
bool dialogOpen();

}  // namespace trovel::soak
