/*
 * Drives the themed widgets as a user at the keyboard or mouse would, and checks where the focus
 * goes and which signals come out. The card tests build a CardList, whose constructor waits for
 * its window to become active, since the focus depends on that. key() then sends each key to
 * whatever holds the focus at that moment, so a run of keys follows the focus from widget to
 * widget. The drop-down test needs no window: it turns the wheel over the box and looks at the
 * index and the signal count.
 */
#include "core/theme/app_theme.h"
#include "core/widgets/drop_down.h"
#include "core/widgets/scrolling_column.h"
#include "core/widgets/switch_button.h"
#include "core/widgets/switch_row.h"
#include "core/widgets/tappable_card.h"
#include "wheel_over.h"

#include <QApplication>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <array>

using namespace trovel;
using trovel::test::wheelOver;

namespace {

// A search field above a list of cards in a short scrolling viewport, in a window that has the focus.
struct CardList {
    QWidget window;
    // Members are built in this order, so the window exists before the field and the column take
    // it as their parent.
    QLineEdit* field = new QLineEdit(&window);
    ScrollingColumn column = makeScrollingColumn(&window, {});
    QScrollArea* scroll = column.area;
    std::array<TappableCard*, 3> cards{};

    CardList()
    {
        for (std::size_t i = 0; i < cards.size(); ++i) {
            cards[i] = new TappableCard(column.holder);
            // Three cards of 150 make 450 pixels in a window 260 high, so the last one starts out
            // of view and focusing it has to scroll the list.
            cards[i]->setFixedHeight(150);
            column.rows->addWidget(cards[i]);
        }
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(field);
        layout->addWidget(scroll);
        window.resize(400, 260);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        field->setFocus();
    }
};

void key(Qt::Key which)
{
    // The target is looked up anew for each key, because the key before may have moved the focus.
    // Some widget must hold it.
    QTest::keyClick(QApplication::focusWidget(), which);
}

}  // namespace

class KeyboardUseTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { AppTheme::lightTheme().apply(*qApp); }

    void cardsAreReachedMovedAmongAndChosenFromTheKeyboard()
    {
        CardList list;
        QSignalSpy firstTapped(list.cards[0], &TappableCard::tapped);
        QSignalSpy secondTapped(list.cards[1], &TappableCard::tapped);

        key(Qt::Key_Tab);
        QVERIFY(list.cards[0]->hasFocus());
        key(Qt::Key_Down);
        QVERIFY(list.cards[1]->hasFocus());
        key(Qt::Key_Down);
        QVERIFY(list.cards[2]->hasFocus());
        QVERIFY2(list.scroll->verticalScrollBar()->value() > 0, "the focused card is scrolled into view");
        key(Qt::Key_Down);
        QVERIFY2(list.cards[2]->hasFocus(), "the end of the list holds the focus");
        key(Qt::Key_Up);
        QVERIFY(list.cards[1]->hasFocus());

        key(Qt::Key_Return);
        key(Qt::Key_Space);
        QCOMPARE(secondTapped.count(), 2);
        // Return and Space each count as one tap, so the second card has two and the first, which
        // the focus only passed, has none.
        QCOMPARE(firstTapped.count(), 0);

        // A click chooses the card and leaves the focus where typing goes on.
        list.field->setFocus();
        QTest::mouseClick(list.cards[0], Qt::LeftButton, {}, list.cards[0]->rect().center());
        QCOMPARE(firstTapped.count(), 1);
        QVERIFY(list.field->hasFocus());
    }

    void aFocusedCardShowsItsRing()
    {
        CardList list;
        // Taken while the field has the focus, so this is the card without its ring.
        const QImage plain = list.cards[0]->grab().toImage();
        list.cards[0]->setFocus(Qt::TabFocusReason);
        const QImage focused = list.cards[0]->grab().toImage();
        QVERIFY(plain != focused);
        list.cards[1]->setFocus(Qt::TabFocusReason);
        QCOMPARE(list.cards[0]->grab().toImage(), plain);
    }

    void theWheelPassesOverADropDown()
    {
        DropDown choice;
        choice.addItems({"FEED", "SUPPLEMENT", "ADDITIVE"});
        // Starting at 1 of 0 to 2 leaves room both ways, so a wheel step in either direction would
        // show as a changed index.
        choice.setCurrentIndex(1);
        QSignalSpy picked(&choice, &QComboBox::activated);
        QVERIFY2(!wheelOver(&choice), "left to the form that scrolls around it");
        QCOMPARE(choice.currentIndex(), 1);
        QCOMPARE(picked.count(), 0);
    }

    void switchesToggleOrAskByTheirKind()
    {
        CardList window;  // any active window: the switches take the focus in it
        SwitchButton stored(&window.window);
        stored.show();
        QSignalSpy asked(&stored, &SwitchButton::clicked);
        stored.click();
        QCOMPARE(asked.count(), 1);
        QVERIFY2(!stored.isChecked(), "a stored switch waits for its owner");

        SwitchRow row(QStringLiteral("Loose sale allowed"), QStringLiteral("loose"), false, &window.window);
        row.resize(300, 40);
        row.show();
        QSignalSpy toggled(row.toggle(), &SwitchButton::toggled);
        QTest::mouseClick(&row, Qt::LeftButton, {}, QPoint(10, row.height() / 2));  // on the text
        QVERIFY(row.isOn());
        row.toggle()->setFocus(Qt::TabFocusReason);
        QTest::keyClick(row.toggle(), Qt::Key_Space);
        QVERIFY(!row.isOn());
        // On by the click and off by Space: the spy saw both changes.
        QCOMPARE(toggled.count(), 2);
    }
};

QTEST_MAIN(KeyboardUseTest)
#include "test_keyboard_use.moc"
