#pragma once

#include <QHash>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <functional>

class QScrollArea;

namespace trovel {

// The tenant cards in columns: with one column each card at the height of the first with 12
// pixels below it; with more, cards 2.6 times as wide as high with 14 pixels between rows and
// columns. The grid is as high as all its cards need and does not scroll itself: the page
// around it does, and only the cards in and near the page's view are made and shown, so a list
// of thousands lays out in the time of a screenful. A card made stays until its key goes or is
// forgotten, so scrolling back or filtering again shows the same widget.
class TenantCardGrid : public QWidget {
    Q_OBJECT
public:
    static constexpr double aspect = 2.6;

    // make builds the card of a key, as a child of the parent it is given.
    using MakeCard = std::function<QWidget*(const QString& key, QWidget* parent)>;

    explicit TenantCardGrid(MakeCard make, QWidget* parent = nullptr);

    // The page that scrolls the grid; its view decides which cards are made.
    void setScrollArea(QScrollArea* page);
    void setColumns(int columns);
    int columns() const { return m_columns; }
    // The cards to show, by key, in order; cards of keys no longer shown are deleted.
    void setKeys(QStringList keys);
    // Deletes the card of key, so it is made anew when it shows (its record changed).
    void forget(const QString& key);
    // The card of key when it has been made.
    QWidget* cardOf(const QString& key) const { return m_cards.value(key); }

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QRect cellOf(int index) const;
    int rowHeight() const;
    void layOut();
    void place();

    MakeCard m_make;
    QPointer<QScrollArea> m_page;
    int m_columns = 1;
    int m_stackHeight = 0;  // a card's height in one column, measured on the first card made
    QStringList m_keys;
    QHash<QString, QWidget*> m_cards;
};

}  // namespace trovel
