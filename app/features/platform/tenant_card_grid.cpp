/*
 * Lays cards out in a grid or a single stack and creates them only as they come near the visible
 * part of the page. The keys give the order, and m_cards holds the cards made so far. A change of
 * keys, columns or width goes through layOut, which sets the full height and then calls place;
 * scrolling calls place alone. The fixed height keeps the scroll range right for cards that do not
 * exist yet.
 */
#include "features/platform/tenant_card_grid.h"

#include <QEvent>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>

#include <algorithm>

namespace trovel {

namespace {

constexpr int gridGap = 14;
constexpr int stackGap = 12;

}  // namespace

TenantCardGrid::TenantCardGrid(MakeCard make, QWidget* parent) : QWidget(parent), m_make(std::move(make))
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

// The grid must sit inside this scroll area, as place maps the viewport into its coordinates. The
// viewport is watched as well as the scroll bar because a resize can uncover rows without any
// scrolling.
void TenantCardGrid::setScrollArea(QScrollArea* page)
{
    m_page = page;
    connect(page->verticalScrollBar(), &QScrollBar::valueChanged, this, &TenantCardGrid::place);
    page->viewport()->installEventFilter(this);
}

void TenantCardGrid::setColumns(int columns)
{
    if (columns == m_columns)
        return;
    m_columns = columns;
    layOut();
}

// Cards whose key remains are kept as they are, even if the data behind them changed; forget drops
// such a card so that it is made anew.
void TenantCardGrid::setKeys(QStringList keys)
{
    const QSet<QString> kept(keys.begin(), keys.end());
    for (auto it = m_cards.begin(); it != m_cards.end();) {
        if (kept.contains(it.key())) {
            ++it;
            continue;
        }
        // Hidden at once, deleted later: it may hold the focus or the click that led here.
        it.value()->hide();
        it.value()->deleteLater();
        it = m_cards.erase(it);
    }
    m_keys = std::move(keys);
    layOut();
}

// The key stays in the list, so the next place makes a fresh card if its cell is near the view.
// Until then the cell is empty.
void TenantCardGrid::forget(const QString& key)
{
    if (QWidget* card = m_cards.take(key)) {
        card->hide();
        card->deleteLater();
    }
}

void TenantCardGrid::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // layOut changes the height itself, so reacting to height as well would run it again for its
    // own result.
    if (event->oldSize().width() != event->size().width())
        layOut();
}

bool TenantCardGrid::eventFilter(QObject* watched, QEvent* event)
{
    if (m_page && watched == m_page->viewport() && event->type() == QEvent::Resize)
        place();
    return QWidget::eventFilter(watched, event);
}

int TenantCardGrid::rowHeight() const
{
    if (m_columns <= 1)
        return m_stackHeight;
    // With 3 columns in 1000 pixels, two gaps of 14 leave 972, so a card is 324 wide. The floor of
    // 1 covers a grid narrower than its gaps.
    const int cardWidth = std::max((width() - (m_columns - 1) * gridGap) / m_columns, 1);
    return int(cardWidth / aspect);
}

QRect TenantCardGrid::cellOf(int index) const
{
    if (m_columns <= 1)
        return {0, index * (m_stackHeight + stackGap), width(), m_stackHeight};
    const int cardWidth = std::max((width() - (m_columns - 1) * gridGap) / m_columns, 1);
    const int height = rowHeight();
    return {(index % m_columns) * (cardWidth + gridGap), (index / m_columns) * (height + gridGap), cardWidth, height};
}

void TenantCardGrid::layOut()
{
    // Stacked cards take the first card's preferred height, measured once; that card is kept for
    // place to use.
    if (m_columns <= 1 && m_stackHeight == 0 && !m_keys.isEmpty()) {
        QWidget* first = m_cards.value(m_keys.front());
        if (!first)
            first = m_cards.insert(m_keys.front(), m_make(m_keys.front(), this)).value();
        m_stackHeight = first->sizeHint().height();
    }
    const int gap = m_columns <= 1 ? stackGap : gridGap;
    // Rounds up: 7 keys in 3 columns give 9 / 3 = 3 rows. The last row has no gap below it.
    const int rows = (int(m_keys.size()) + m_columns - 1) / m_columns;
    setFixedHeight(rows > 0 ? rows * (rowHeight() + gap) - gap : 0);
    place();
}

void TenantCardGrid::place()
{
    // What the page shows of the grid, with a screenful either side, or all of it without a page.
    QRect wanted = rect();
    if (m_page) {
        QWidget* view = m_page->viewport();
        const QRect seen(mapFrom(view, QPoint(0, 0)), view->size());
        wanted = seen.adjusted(0, -seen.height(), 0, seen.height());
    }
    // With a step of 200, 3 columns and a wanted range from 300 to 2099, rows 1 to 10 are placed,
    // which is indexes 3 to 32. Both ends are capped at the number of keys.
    const int step = rowHeight() + (m_columns <= 1 ? stackGap : gridGap);
    const int firstRow = step > 0 ? std::max(wanted.top(), 0) / step : 0;
    const int lastRow = step > 0 ? std::max(wanted.bottom(), 0) / step : 0;
    const int first = std::min(firstRow * m_columns, int(m_keys.size()));
    const int last = std::min((lastRow + 1) * m_columns, int(m_keys.size()));

    QSet<QWidget*> shown;
    for (int i = first; i < last; ++i) {
        const QString& key = m_keys[i];
        QWidget* card = m_cards.value(key);
        if (!card)
            card = m_cards.insert(key, m_make(key, this)).value();
        card->setGeometry(cellOf(i));
        card->show();
        shown.insert(card);
    }
    // Cards out of range are hidden, not deleted, so scrolling back shows them without making them
    // again.
    for (QWidget* card : std::as_const(m_cards)) {
        if (!shown.contains(card) && !card->isHidden())
            card->hide();
    }
}

}  // namespace trovel
