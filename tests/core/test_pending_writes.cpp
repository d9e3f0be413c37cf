#include "core/session/pending_writes.h"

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
            std::optional<PendingSend> sending = write.send("100 CASH");
            QVERIFY(sending);
            key = sending->key();
            QVERIFY(write.inFlight());
            QVERIFY(!store.entry<QString>("payment", "s1").send("100 CASH"));  // refused while in flight
        }
        QVERIFY(!write.inFlight());
        QCOMPARE(changes.size(), 2);
        QCOMPARE(write.send("100 CASH")->key(), key);  // a failed sending keeps its draft and key

        std::optional<PendingSend> again = write.send("100 CASH");
        again->succeeded();
        QVERIFY(!write.kept());
        QVERIFY(store.isEmpty());
    }

    void aClearOutlastsTheSendingsFromBeforeIt()
    {
        PendingWrites store;
        PendingWrite<QString> write = store.entry<QString>("payment", "s1");
        std::optional<PendingSend> before = write.send("100 CASH");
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
