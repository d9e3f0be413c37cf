/*
 * Lays out a card as a heading row above an empty column, which callers fill through body().
 */
#include "features/dashboard/insight_card.h"

#include "core/widgets/icon_tile.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace trovel {

InsightCard::InsightCard(const QString& key, const QString& icon, const QString& title, QWidget* parent,
                         const QColor& accent)
    : CardFrame(parent), m_body(new QVBoxLayout)
{
    setObjectName(key);
    setAccessibleName(title);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(18, 16, 18, 16);
    column->setSpacing(12);
    auto* head = new QHBoxLayout;
    head->setSpacing(8);
    head->addWidget(new IconTile(icon, accent, 20, 24, Qt::transparent, 0, this));
    auto* heading = new QLabel(title, this);
    // Derived from the card's key, so each heading can be found by name: "a" gives "a_title".
    heading->setObjectName(key + QStringLiteral("_title"));
    heading->setTextFormat(Qt::PlainText);
    QFont font = heading->font();
    font.setPixelSize(15);
    font.setBold(true);
    heading->setFont(font);
    head->addWidget(heading, 1);
    column->addLayout(head);
    m_body->setSpacing(10);
    // The body layout was created without a parent; adding it here gives it one and places it
    // under the heading.
    column->addLayout(m_body);
}

}  // namespace trovel
