/*
 * Shows three figure cards inside one scroll area; they are built once in the constructor and
 * updated in place. setFigures writes the texts and switches the alert look, while resizeEvent
 * leads to arrange, which switches between cards that share the width and fixed cards that scroll.
 * The two paths touch different properties, so they may run in any order. Looks, cards and figures
 * are matched by index alone.
 */
#include "features/dashboard/key_figure_row.h"

#include "core/theme/app_colors.h"
#include "core/widgets/app_decorations.h"
#include "core/widgets/card_frame.h"
#include "core/widgets/icon_font.h"
#include "core/widgets/icon_tile.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace trovel {

namespace {

// The height of the row in both arrangements, before the strip adds room for its scroll bar.
constexpr int stripHeight = 136;
constexpr int stripCardWidth = 270;
constexpr int cardGap = 12;

struct FigureLook {
    const char* key;
    const char* icon;
    QColor accent;
};

// The order must be that of keyFigures: sales, receivables, cash. Nothing checks it, and a swap
// would put a figure under another card's icon and key.
const std::array<FigureLook, 3> figureLooks{{{"home_sales_card", "payments", AppColors::primary},
                                             {"home_receivables_card", "account_balance", AppColors::secondary},
                                             {"home_cash_card", "point_of_sale", AppColors::success}}};

QLabel* figureLabel(const QString& key, int pixelSize, int weight, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setObjectName(key);
    label->setTextFormat(Qt::PlainText);
    QFont font = label->font();
    font.setPixelSize(pixelSize);
    font.setWeight(QFont::Weight(weight));
    label->setFont(font);
    return label;
}

// Works on a copy of the label's own palette, so its other colour roles stay as they were.
void setTextColour(QLabel* label, const QColor& colour)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
}

}  // namespace

KeyFigureRow::KeyFigureRow(QWidget* parent) : QWidget(parent), m_area(new QScrollArea(this))
{
    m_area->setObjectName(QStringLiteral("home_key_figures_strip"));
    m_area->setFrameShape(QFrame::NoFrame);
    // Lets the area resize the holder to its own width; otherwise the holder would keep its own
    // size and the cards could not share the row.
    m_area->setWidgetResizable(true);
    m_area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_area->viewport()->setAutoFillBackground(false);
    auto* holder = new QWidget;
    holder->setAutoFillBackground(false);
    m_row = new QHBoxLayout(holder);
    m_row->setContentsMargins(0, 0, 0, 0);
    m_row->setSpacing(cardGap);
    for (std::size_t i = 0; i < m_cards.size(); ++i) {
        const FigureLook& look = figureLooks[i];
        auto* frame = new CardFrame(holder);
        frame->setObjectName(QLatin1String(look.key));
        auto* column = new QVBoxLayout(frame);
        column->setContentsMargins(16, 14, 16, 14);
        column->setSpacing(4);
        auto* head = new QHBoxLayout;
        auto* title = figureLabel(QLatin1String(look.key) + QStringLiteral("_title"), 12, QFont::DemiBold, frame);
        setTextColour(title, AppColors::secondaryText);
        auto* badge = new IconTile(QLatin1String(look.icon), look.accent, 18, 32, look.accent.lighter(190), 10, frame);
        // Both badges are made up front and setFigures shows one of them at a time; a hidden
        // widget takes no room in the layout, so the title's place does not change.
        auto* alertBadge =
            new IconTile(QLatin1String(look.icon), AppColors::error, 18, 32, AppColors::errorLight, 10, frame);
        alertBadge->hide();
        head->addWidget(title, 1);
        head->addWidget(badge);
        head->addWidget(alertBadge);
        column->addLayout(head);
        auto* value = figureLabel(QLatin1String(look.key) + QStringLiteral("_value"), 22, QFont::Bold, frame);
        column->addWidget(value);
        auto* captionRow = new QHBoxLayout;
        captionRow->setSpacing(4);
        auto* captionIcon = new QLabel(frame);
        captionIcon->setPixmap(IconFont::icon(QStringLiteral("error"), AppColors::error, 14).pixmap(14, 14));
        captionIcon->hide();
        auto* caption = figureLabel(QLatin1String(look.key) + QStringLiteral("_caption"), 12, QFont::Normal, frame);
        captionRow->addWidget(captionIcon);
        captionRow->addWidget(caption, 1);
        column->addLayout(captionRow);
        column->addStretch();
        // Equal stretch gives the cards equal widths whenever their width is not fixed.
        m_row->addWidget(frame, 1);
        // The values follow the member order of Card. Four members are QLabel pointers and two are
        // IconTile pointers, so a mix-up would still compile.
        m_cards[i] = {frame, title, badge, alertBadge, value, caption, captionIcon};
    }
    // The area takes ownership of the holder, which has no parent until now.
    m_area->setWidget(holder);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_area);
    // Starts in the shared arrangement; the first resize event picks the right one for the real
    // width.
    arrange(false);
}

void KeyFigureRow::setFigures(const std::array<KeyFigure, 3>& figures)
{
    // Each property is set for both cases, so a card returns to its normal look once its alert has
    // gone.
    for (std::size_t i = 0; i < m_cards.size(); ++i) {
        const Card& card = m_cards[i];
        const KeyFigure& figure = figures[i];
        card.title->setText(figure.title);
        card.value->setText(figure.value);
        card.caption->setText(figure.caption);
        setTextColour(card.value, figure.alert ? AppColors::error : AppColors::mainText);
        setTextColour(card.caption, figure.alert ? AppColors::error : AppColors::secondaryText);
        QFont font = card.caption->font();
        font.setWeight(figure.alert ? QFont::Bold : QFont::Normal);
        card.caption->setFont(font);
        card.captionIcon->setVisible(figure.alert);
        // Starts from the default options each time, which is what removes the red border of an
        // earlier alert.
        CardOptions look;
        if (figure.alert)
            look.border = BorderSide{AppColors::error, 1.5};
        card.frame->setDecoration(AppDecorations::card(look));
        card.badge->setVisible(!figure.alert);
        card.alertBadge->setVisible(figure.alert);
    }
}

void KeyFigureRow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // A width of 599 gives the strip, 600 the shared row. Only the width decides, so the height
    // that arrange sets does not by itself switch the arrangement.
    arrange(event->size().width() < stripFrom);
}

void KeyFigureRow::arrange(bool strip)
{
    m_strip = strip;
    m_area->setHorizontalScrollBarPolicy(strip ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    for (const Card& card : m_cards) {
        if (strip)
            card.frame->setFixedWidth(stripCardWidth);
        else {
            // setFixedWidth sets both the minimum and the maximum, so both must be released or the
            // cards would stay at 270.
            card.frame->setMinimumWidth(0);
            card.frame->setMaximumWidth(QWIDGETSIZE_MAX);
        }
    }
    // The strip's gap follows each card, the last one too.
    m_row->setContentsMargins(0, 0, strip ? cardGap : 0, 0);
    // The scroll bar gets its own height under the cards. It is needed throughout the strip's
    // range: 3 × 270 + 2 × 12 + 12 = 846 pixels of content in less than 600.
    setFixedHeight(stripHeight + (strip ? m_area->horizontalScrollBar()->sizeHint().height() : 0));
}

}  // namespace trovel
