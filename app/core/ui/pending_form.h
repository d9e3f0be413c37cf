#pragma once

#include "core/session/pending_writes.h"

#include <optional>
#include <utility>

namespace trovel {

// The pending write of a form that sends it itself and stays open on a failure. The form opens
// refilled with the kept draft; closing a refilled form without sending it gives the draft up. A
// draft a form screen sent stays kept until its write succeeds, so leaving after a lost reply
// and coming back repeats its key; a dialog's Cancel gives it up.
template <class Draft>
class PendingForm {
public:
    explicit PendingForm(PendingWrite<Draft> write) : m_write(std::move(write)), m_refill(m_write.kept()) {}

    const std::optional<Draft>& refill() const { return m_refill; }

    // As PendingWrite::send: none while the write is in flight.
    std::optional<PendingSend> send(const Draft& draft)
    {
        std::optional<PendingSend> sending = m_write.send(draft);
        if (sending)
            m_sent = true;
        return sending;
    }

    bool inFlight() const { return m_write.inFlight(); }

    // As PendingWrite::followFlight: a form opened on a draft sent from elsewhere shows it busy.
    template <class Show>
    void followFlight(QObject* context, Show show) const
    {
        m_write.followFlight(context, std::move(show));
    }

    // The form is closing without a success. A draft in flight stays, sent from here or not.
    void closedUnsaved()
    {
        if (m_refill && !m_sent)
            m_write.drop();
    }

    // The person cancelled the dialog: its draft is given up, whether it was refilled or a failure
    // left it open; one in flight stays, since a lost reply must still repeat its key.
    void cancelled() { m_write.drop(); }

private:
    PendingWrite<Draft> m_write;
    std::optional<Draft> m_refill;
    bool m_sent = false;
};

}  // namespace trovel
