#pragma once

#include "core/ids/uuid.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <any>
#include <map>
#include <optional>
#include <utility>

namespace trovel {

class PendingSend;
template <class Draft>
class PendingWrite;

// The writes of the signed-in account whose outcome is not settled, each keyed by the write and
// its target (a payment to one supplier): the draft last sent, the repeat key it went under and
// whether it is in flight. The entries outlive the screens that send them, so reopening a screen
// after a lost reply repeats the key instead of booking twice; the session clears them when the
// account signs out or another signs in. A draft in flight is never dropped nor replaced: its
// reply may be lost, and its retry must go under its key.
class PendingWrites : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    template <class Draft>
    PendingWrite<Draft> entry(const QString& write, const QString& target = QString())
    {
        return PendingWrite<Draft>(this, write + QLatin1Char('\n') + target);
    }

    bool isEmpty() const { return m_entries.empty(); }
    void clear();

Q_SIGNALS:
    // A write went in or out of flight, or entries were cleared.
    void changed();

private:
    template <class Draft>
    friend class PendingWrite;
    friend class PendingSend;

    struct Entry {
        std::any draft;  // empty while none is kept
        QString key;
        bool inFlight = false;
    };

    const Entry* find(const QString& id) const;
    Entry& entryFor(const QString& id) { return m_entries[id]; }
    void drop(const QString& id);
    // Drops the draft of a write the server took, in flight or not.
    void settle(const QString& id);
    bool markInFlight(const QString& id);
    void endFlight(const QString& id, quint64 generation);
    void eraseIfIdle(const QString& id);

    std::map<QString, Entry> m_entries;
    quint64 m_generation = 0;  // counts the clears, so a sending from before one settles nothing after it
};

// One sending of a pending write: the key to send it under, and the write held in flight for as
// long as this lives, so the action that sends it stays disabled.
class PendingSend {
public:
    PendingSend(QPointer<PendingWrites> store, QString id, quint64 generation, QString key)
        : m_store(std::move(store)), m_id(std::move(id)), m_generation(generation), m_key(std::move(key))
    {
    }
    PendingSend(PendingSend&& other) noexcept
        : m_store(std::exchange(other.m_store, nullptr))
        , m_id(std::move(other.m_id))
        , m_generation(other.m_generation)
        , m_key(std::move(other.m_key))
    {
    }
    PendingSend(const PendingSend&) = delete;
    PendingSend& operator=(const PendingSend&) = delete;
    PendingSend& operator=(PendingSend&&) = delete;
    ~PendingSend() { land(); }

    const QString& key() const { return m_key; }

    // The server took the write: its draft is dropped, even when its screen has closed.
    void succeeded()
    {
        if (m_store && m_generation == m_store->m_generation)
            m_store->settle(m_id);
        land();
    }

private:
    void land()
    {
        if (m_store)
            m_store->endFlight(m_id, m_generation);
        m_store = nullptr;
    }

    QPointer<PendingWrites> m_store;
    QString m_id;
    quint64 m_generation;
    QString m_key;
};

// A screen's handle to one entry of the store. A dialog opens refilled with kept(); an unchanged
// draft goes out again under its key, a changed one under a new key. The draft is dropped when
// its write succeeded or the person cancelled the refilled dialog, never while it is in flight.
template <class Draft>
class PendingWrite {
public:
    std::optional<Draft> kept() const
    {
        const PendingWrites::Entry* found = m_store ? m_store->find(m_id) : nullptr;
        if (!found || !found->draft.has_value())
            return std::nullopt;
        return std::any_cast<Draft>(found->draft);
    }

    // The key to send draft under without holding it in flight; the draft and its key are kept
    // until dropped. A draft other than the one in flight gets a key of its own, not kept.
    QString keyFor(const Draft& draft)
    {
        if (!m_store)
            return newUuidV4();
        if (inFlight() && !holds(draft))
            return newUuidV4();
        return keep(draft);
    }

    // Gives the draft up, unless its write is in flight.
    void drop()
    {
        if (m_store)
            m_store->drop(m_id);
    }

    bool inFlight() const
    {
        const PendingWrites::Entry* found = m_store ? m_store->find(m_id) : nullptr;
        return found && found->inFlight;
    }

    // Calls show(inFlight()) now and each time the write goes in or out of flight, for as long
    // as context lives: a screen that opens a draft sent from elsewhere shows it busy until its
    // flight ends.
    template <class Show>
    void followFlight(QObject* context, Show show) const
    {
        if (m_store)
            QObject::connect(m_store, &PendingWrites::changed, context, [write = *this, show] { show(write.inFlight()); });
        show(inFlight());
    }

    // Holds draft for sending: an unchanged draft keeps the key it was sent under, a changed one
    // gets a new key, and either is kept until dropped. None while the write is in flight: a
    // second sending is refused.
    std::optional<PendingSend> send(const Draft& draft)
    {
        if (!m_store || !m_store->markInFlight(m_id))
            return std::nullopt;
        return PendingSend(m_store, m_id, m_store->m_generation, keep(draft));
    }

private:
    friend class PendingWrites;
    PendingWrite(PendingWrites* store, QString id) : m_store(store), m_id(std::move(id)) {}

    bool holds(const Draft& draft) const
    {
        const PendingWrites::Entry* found = m_store->find(m_id);
        const Draft* held = found ? std::any_cast<Draft>(&found->draft) : nullptr;
        return held && *held == draft;
    }

    QString keep(const Draft& draft)
    {
        PendingWrites::Entry& entry = m_store->entryFor(m_id);
        if (!holds(draft)) {
            entry.draft = draft;
            entry.key = newUuidV4();
        }
        return entry.key;
    }

    QPointer<PendingWrites> m_store;
    QString m_id;
};

}  // namespace trovel
