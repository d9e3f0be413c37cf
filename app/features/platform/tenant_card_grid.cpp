#include "features/platform/tenant_card_grid.h"

#include <QResizeEvent>

#include <algorithm>

namespace trovel {

namespace {

constexpr int gridGap = 14;
constexpr int stackGap = 12;

}  // namespace

TenantCardGrid::TenantCardGrid(QWidget* parent) : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void TenantCardGrid::setColumns(int columns)
{
    if (columns == m_columns)
        return;
    m_columns = columns;
    place();
}

void TenantCardGrid::setCards(std::vector<QWidget*> cards)
{
    for (QWidget* shown : m_cards) {
        if (std::find(cards.begin(), cards.end(), shown) == cards.end())
            shown->hide();
    }
    m_cards = std::move(cards);
    place();
    for (QWidget* card : m_cards)
        card->show();
}

void TenantCardGrid::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (event->oldSize().width() != event->size().width())
        place();
}

void TenantCardGrid::place()
{
    const int width = std::max(this->width(), 1);
    int height = 0;
    if (m_columns <= 1) {
        for (QWidget* card : m_cards) {
            const int cardHeight = card->sizeHint().height();
            card->setGeometry(0, height, width, cardHeight);
            height += cardHeight + stackGap;
        }
    } else {
        const int cardWidth = std::max((width - (m_columns - 1) * gridGap) / m_columns, 1);
        const int cardHeight = int(cardWidth / aspect);
        for (std::size_t i = 0; i < m_cards.size(); ++i) {
            const int row = int(i) / m_columns;
            const int column = int(i) % m_columns;
            m_cards[i]->setGeometry(column * (cardWidth + gridGap), row * (cardHeight + gridGap), cardWidth,
                                    cardHeight);
        }
        const int rows = (int(m_cards.size()) + m_columns - 1) / m_columns;
        height = rows > 0 ? rows * cardHeight + (rows - 1) * gridGap : 0;
    }
    setFixedHeight(height);
}

}  // namespace trovel
