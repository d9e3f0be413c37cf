/*
 * Draws a figure card on a gradient and the small growth pill that can sit in its top corner. The
 * card is put together once in its constructor from child widgets, and only the value label is
 * kept for later access. The pill paints itself, and its size hint must agree with its painting.
 */
#include "features/dashboard/kpi_card.h"

#include "core/widgets/app_decorations.h"
#include "core/widgets/box_decoration.h"
#include "core/widgets/elided_label.h"
#include "core/widgets/icon_tile.h"
#include "features/dashboard/chart_math.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace trovel {

namespace {

// Shared by sizeHint and paintEvent: measuring in one font and drawing in another could cut the
// text off.
QFont pillFont(const QFont& base)
{
    QFont font = base;
    font.setPixelSize(11);
    font.setBold(true);
    return font;
}

}  // namespace

GrowthPill::GrowthPill(double percent, QWidget* parent) : PaintedText(parent)
{
    setObjectName(QStringLiteral("kpi_growth_pill"));
    setText(growthPillText(percent));
}

QSize GrowthPill::sizeHint() const
{
    const QFontMetrics metrics(pillFont(font()));
    // Leaves 7 pixels at each side of the text and 3 above and below.
    return {metrics.horizontalAdvance(text()) + 14, metrics.height() + 6};
}

void GrowthPill::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 255, 255, 60));
    // A radius of half the height makes the ends semicircles: 20 high gives a radius of 10.
    painter.drawRoundedRect(QRectF(rect()), height() / 2.0, height() / 2.0);
    painter.setFont(pillFont(font()));
    painter.setPen(Qt::white);
    painter.drawText(rect(), Qt::AlignCenter, text());
}

KpiCard::KpiCard(const QString& key, const QString& title, const QString& value, const QString& icon,
                 const QColor& from, const QColor& to, std::optional<double> growth, QWidget* parent)
    : CardFrame(parent)
{
    setObjectName(key);
    CardOptions look;
    look.border = BorderSide{Qt::transparent, 0};
    look.gradient = diagonalGradient(from, to);
    setDecoration(AppDecorations::card(look));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 12, 16, 12);
    column->setSpacing(2);
    auto* head = new QHBoxLayout;
    head->addWidget(new IconTile(icon, Qt::white, 18, 30, QColor(255, 255, 255, 50), 9, this));
    head->addStretch();
    // No value means no pill, while a growth of 0 still gets one. The top alignment keeps the pill
    // at its own height instead of stretching it to the icon's.
    if (growth)
        head->addWidget(new GrowthPill(*growth, this), 0, Qt::AlignTop);
    column->addLayout(head);
    // Takes up the spare height, which holds the value and title at the bottom of the card.
    column->addStretch();
    QFont valueFont = font();
    valueFont.setPixelSize(20);
    valueFont.setBold(true);
    m_value = new ElidedLabel(value, Qt::white, valueFont, this);
    m_value->setObjectName(key + QStringLiteral("_value"));
    column->addWidget(m_value);
    auto* caption = new QLabel(title, this);
    caption->setTextFormat(Qt::PlainText);
    caption->setStyleSheet(QStringLiteral("color: rgba(255, 255, 255, 210); font-size: 12px;"));
    column->addWidget(caption);
}

}  // namespace trovel
