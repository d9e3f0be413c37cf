/*
 * Checks how a store of unfinished writes keeps a draft and its idempotency key from first attempt
 * to success. Handles are found by kind and target, and handles for the same pair work on the same
 * draft. A sending lasts as long as its PendingSend object: destroying it without succeeded()
 * counts as a failure and keeps the draft. The tests steer flights by block scope, so moving a
 * brace or a declaration changes what they check.
 */
#include "core/session/pending_writes.h"
#include "core/ui/pending_form.h"

#include <QtTest>
#include <QUuid>

using namespace trovel;

class PendingWritesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void aKeyRepeatsOnlyForTheSameDraft()
    {
        PendingWrites store;
        PendingWrite<QString> draft = store.entry<QString>("payment", "s1");
        QVERIFY(!draft.kept());
        const QString first = draft.keyFor("1500.50 CASH");
        QCOMPARE(draft.keyFor("1500.50 CASH"), first);
        QCOMPARE(store.entry<QString>("payment", "s1").kept(), std::optional<QString>("1500.50 CASH"));
        QVERIFY(!store.entry<QString>("payment", "s2").kept());  // another target is apart
        const QString changed = draft.keyFor("1500.50 UPI");
        QVERIFY(changed != first);
        // The new key must be a random UUID, not one derived from the draft text.
        QCOMPARE(QUuid::fromString(changed).version(), QUuid::Random);
        draft.drop();
        QVERIFY(!draft.kept());
        QVERIFY(draft.keyFor("1500.50 UPI") != changed);
    }

    void aSendingHoldsTheWriteUntilItLands()
    {
        PendingWrites store;
        PendingWrite<QString> write = store.entry<QString>("payment", "s1");
        QSignalSpy changes(&store, &PendingWrites::changed);
        QString key;
        {
            // The block is the flight. Its end destroys the sending without succeeded(), which is
            // how a failure looks to the store.
            std::optional<PendingSend> sending = write.send("100 CASH");
            QVERIFY(sending);
            key = sending->key();
            QVERIFY(write.inFlight());
            QVERIFY(!store.entry<QString>("payment", "s1").send("100 CASH"));  // refused while in flight
        }
        QVERIFY(!write.inFlight());
        QCOMPARE(changes.size(), 2);
        QCOMPARE(write.send("100 CASH")->key(), key);  // a failed sending keeps its draft and key

        // The temporary sending above ended with its own statement; otherwise this send would be
        // refused as in flight and give an empty optional.
        std::optional<PendingSend> again = write.send("100 CASH");
        again->succeeded();
        QVERIFY(!write.kept());
        QVERIFY(store.isEmpty());
    }

    // A second screen opened on a draft in flight can neither give it up nor replace it, and is
    // told when the flight ends; the retry after a failure then repeats the key.
    void aDraftInFlightIsKeptAgainstASecondScreensCancel()
    {
        PendingWrites store;
        PendingWrite<QString> write = store.entry<QString>("payment", "s1");
        QObject screen;
        QList<bool> flights;
        write.followFlight(&screen, [&flights](bool inFlight) { flights.append(inFlight); });
        QString key;
        {
            std::optional<PendingSend> sending = write.send("100 CASH");
            key = sending->key();
            PendingForm<QString> second(store.entry<QString>("payment", "s1"));
            QCOMPARE(second.refill(), std::optional<QString>("100 CASH"));
            QVERIFY(second.inFlight());
            second.cancelled();
            second.closedUnsaved();
            // Another draft gets a key of its own during the flight, but it does not replace the
            // kept "100 CASH".
            QVERIFY(store.entry<QString>("payment", "s1").keyFor("200 UPI") != key);
            QCOMPARE(write.kept(), std::optional<QString>("100 CASH"));
        }
        // The leading false is the state reported at once on following; true and false are the
        // flight's start and end.
        QCOMPARE(flights, (QList<bool>{false, true, false}));
        QCOMPARE(write.send("100 CASH")->key(), key);
        write.drop();  // out of flight, a drop drops
        QVERIFY(store.isEmpty());
    }

    void aClearOutlastsTheSendingsFromBeforeIt()
    {
        PendingWrites store;
        PendingWrite<QString> write = store.entry<QString>("payment", "s1");
        std::optional<PendingSend> before = write.send("100 CASH");
        // The earlier sending is still alive here, so its late success must not reach the draft
        // made after the clear.
        store.clear();
        QVERIFY(!write.inFlight());
        QVERIFY(!write.kept());
        const QString next = write.keyFor("100 CASH");
        QVERIFY(next != before->key());
        before->succeeded();  // settles nothing of the new account's draft
        QCOMPARE(write.kept(), std::optional<QString>("100 CASH"));
    }
};

QTEST_GUILESS_MAIN(PendingWritesTest)
#include "test_pending_writes.moc"
