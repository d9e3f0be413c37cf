/*
 * Supplies report cards to a list view and paints them by hand. setCards() replaces the whole
 * content, and the view then asks the model for counts, keys and accessible texts. The delegate
 * does not draw from these roles but reads the card structure straight from the model by row
 * number, so the view has to show that same model, without a proxy that sorts or filters. Painting
 * runs from the outer parts inwards: avatar at the left, figure and badge at the right, and the
 * texts in what remains.
 */
#include "features/reports/report_card_list.h"

#include "core/theme/app_colors.h"
#include "core/widgets/choose_keys.h"
#include "core/widgets/icon_font.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace trovel {

namespace {

// Left free above and below each card, so two neighbouring cards are 10 pixels apart.
constexpr int cardGap = 5;
constexpr int cardInset = 14;
constexpr int avatarSize = 44;
constexpr double cardRadius = 12;

// A chip's width for its text in font.
int chipWidth(const QFontMetrics& metrics, const QString& text)
{
    // The extra 14 pixels leave 7 on either side of the centred text.
    return metrics.horizontalAdvance(text) + 14;
}

}  // namespace

void ReportCardModel::setCards(std::vector<ReportCard> cards)
{
    // The swap lies between the reset calls so that views drop their old indexes; indexes taken
    // before it must not be used afterwards.
    beginResetModel();
    m_cards = std::move(cards);
    endResetModel();
}

// Searches from the top: the first card wins if a key occurs twice, and -1 means that no card has
// it.
int ReportCardModel::rowOf(const QString& key) const
{
    for (std::size_t row = 0; row < m_cards.size(); ++row) {
        if (m_cards[row].key == key)
            return static_cast<int>(row);
    }
    return -1;
}

int ReportCardModel::rowCount(const QModelIndex& parent) const
{
    // The list is flat, so a card reports no children.
    return parent.isValid() ? 0 : static_cast<int>(m_cards.size());
}

QVariant ReportCardModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const ReportCard& card = m_cards[static_cast<std::size_t>(index.row())];
    switch (role) {
    case keyRole:
        return card.key;
    case Qt::DisplayRole:
        return card.title;
    // The painted card holds no widgets a screen reader could read, so its texts are joined here.
    // A title "A" with the chip "B" and the figure "C" gives "A, B, C". The subtitle is included
    // even when chips take its place on the card.
    case Qt::AccessibleTextRole: {
        QStringList texts{card.title};
        texts += card.chips;
        for (const QString& text : {card.subtitle, card.figure, card.badge}) {
            if (!text.isEmpty())
                texts << text;
        }
        return texts.join(QStringLiteral(", "));
    }
    default:
        return {};
    }
}

QSize ReportCardDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const
{
    return {cardRowWidth(option), cardHeight};
}

// Works on a saved painter and restores it at the end, so fonts, pens and brushes set for one card
// do not leak into the next. A new early return must come before save() or call restore() itself.
void ReportCardDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    if (index.row() >= static_cast<int>(m_model.cards().size()))
        return;
    const ReportCard& card = m_model.cards()[static_cast<std::size_t>(index.row())];
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(option.rect).adjusted(0, cardGap, 0, -cardGap);
    QColor border = card.border.value_or(AppColors::border);
    painter->setPen(QPen(border, card.border ? 1.5 : 1));
    painter->setBrush(AppColors::surface);
    // A stroke lies half on each side of its path, so the half pixel inset keeps a one pixel
    // border inside the box.
    painter->drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), cardRadius, cardRadius);

    const QRectF avatar(box.left() + cardInset, box.center().y() - avatarSize / 2.0, avatarSize, avatarSize);
    QColor glyphColour = AppColors::onPrimary;
    // The gradient runs from corner to corner with a light glyph on it; without one, a plain
    // ground takes a glyph in the primary colour.
    if (card.avatarGradient) {
        QLinearGradient ground(avatar.topLeft(), avatar.bottomRight());
        ground.setColorAt(0, card.avatarGradient->first);
        ground.setColorAt(1, card.avatarGradient->second);
        painter->setBrush(ground);
    } else {
        painter->setBrush(AppColors::primaryContainer);
        glyphColour = AppColors::primary;
    }
    painter->setPen(Qt::NoPen);
    painter->drawRoundedRect(avatar, 10, 10);
    // An icon takes precedence over the letter. Its 24 pixel size and the offset of 12 belong
    // together to centre it.
    if (!card.avatarIcon.isEmpty()) {
        const QPixmap glyph = IconFont::icon(card.avatarIcon, glyphColour, 24).pixmap(24, 24);
        painter->drawPixmap(QPointF(avatar.center().x() - 12, avatar.center().y() - 12), glyph);
    } else {
        QFont letterFont = option.font;
        letterFont.setPixelSize(18);
        letterFont.setWeight(QFont::Bold);
        painter->setFont(letterFont);
        painter->setPen(glyphColour);
        painter->drawText(avatar, Qt::AlignCenter, card.avatarLetter);
    }

    // The figure and badge on the right take what they need; the texts get the rest.
    QFont figureFont = option.font;
    figureFont.setPixelSize(15);
    figureFont.setWeight(QFont::Bold);
    QFont smallFont = option.font;
    smallFont.setPixelSize(11);
    smallFont.setWeight(QFont::DemiBold);
    const QFontMetrics figureMetrics(figureFont);
    const QFontMetrics smallMetrics(smallFont);
    // The column is as wide as the wider of its two parts: a figure of 60 pixels over a badge text
    // of 40, which makes a chip of 54, gives 60.
    const int rightWidth = std::max(figureMetrics.horizontalAdvance(card.figure),
                                    card.badge.isEmpty() ? 0 : chipWidth(smallMetrics, card.badge));
    const qreal right = box.right() - cardInset;
    // With a badge the figure moves up to the height of the title and the badge goes beneath it;
    // alone, it is centred over the full height of the card.
    const bool twoRows = !card.badge.isEmpty();
    const QRectF figureBox(right - rightWidth, twoRows ? box.top() + 16 : box.top(), rightWidth,
                           twoRows ? figureMetrics.height() : box.height());
    painter->setFont(figureFont);
    painter->setPen(card.figureColor.isValid() ? card.figureColor : AppColors::mainText);
    painter->drawText(figureBox, Qt::AlignRight | Qt::AlignVCenter, card.figure);
    if (twoRows) {
        const int width = chipWidth(smallMetrics, card.badge);
        const QRectF badge(right - width, figureBox.bottom() + 6, width, smallMetrics.height() + 6);
        painter->setPen(Qt::NoPen);
        painter->setBrush(AppColors::pendingLight);
        // A radius of half the height rounds the ends fully.
        painter->drawRoundedRect(badge, badge.height() / 2, badge.height() / 2);
        painter->setFont(smallFont);
        painter->setPen(AppColors::pendingText);
        painter->drawText(badge, Qt::AlignCenter, card.badge);
    }

    const qreal textLeft = avatar.right() + 12;
    // In a card 300 wide starting at 0, the right edge is 286 and the text starts at 70; with a
    // right column of 60, 286 - 60 - 12 - 70 leaves 144. The lower limit of 0 keeps a very narrow
    // card from giving a negative width.
    const qreal textWidth = std::max<qreal>(0, right - rightWidth - 12 - textLeft);
    QFont titleFont = option.font;
    titleFont.setPixelSize(15);
    titleFont.setWeight(QFont::DemiBold);
    const QFontMetrics titleMetrics(titleFont);
    painter->setFont(titleFont);
    painter->setPen(AppColors::mainText);
    const QRectF titleBox(textLeft, box.top() + 16, textWidth, titleMetrics.height());
    painter->drawText(titleBox, Qt::AlignLeft | Qt::AlignVCenter,
                      titleMetrics.elidedText(card.title, Qt::ElideRight, static_cast<int>(textWidth)));
    const qreal lineTop = titleBox.bottom() + 6;
    painter->setFont(smallFont);
    // Chips and subtitle share the second line, and the subtitle is drawn only when there are no
    // chips.
    if (!card.chips.isEmpty()) {
        qreal x = textLeft;
        for (const QString& chip : card.chips) {
            const int width = chipWidth(smallMetrics, chip);
            // Drawing stops at the first chip that does not fit, even if a later one is shorter.
            // With 144 pixels from 70, three chips of 60 start at 70, 136 and 202; the third would
            // end at 262, past 214, and is left out.
            if (x + width > textLeft + textWidth)
                break;
            const QRectF chipBox(x, lineTop, width, smallMetrics.height() + 6);
            painter->setPen(Qt::NoPen);
            painter->setBrush(AppColors::chipGrey);
            painter->drawRoundedRect(chipBox, 6, 6);
            painter->setPen(AppColors::secondaryText);
            painter->drawText(chipBox, Qt::AlignCenter, chip);
            x += width + 6;
        }
    } else if (!card.subtitle.isEmpty()) {
        QFont subtitleFont = option.font;
        subtitleFont.setPixelSize(12);
        painter->setFont(subtitleFont);
        painter->setPen(AppColors::secondaryText);
        const QFontMetrics metrics(subtitleFont);
        painter->drawText(QRectF(textLeft, lineTop, textWidth, metrics.height() + 4), Qt::AlignLeft | Qt::AlignVCenter,
                          metrics.elidedText(card.subtitle, Qt::ElideRight, static_cast<int>(textWidth)));
    }
    // Drawn last so that nothing on the card covers it. The selected state has no drawing of its
    // own here.
    if (option.state & QStyle::State_HasFocus)
        paintFocusRing(*painter, box, cardRadius);
    painter->restore();
}

// The view does not take ownership of the model, which must not be null and has to outlive the
// view.
QListView* makeReportCardList(ReportCardModel* model, QWidget* parent)
{
    auto* view = new QListView(parent);
    view->setModel(model);
    view->setItemDelegate(new ReportCardDelegate(*model, view));
    // Holds because the size hint has one fixed height and a width that does not depend on the
    // card. Cards of differing heights would need this removed.
    view->setUniformItemSizes(true);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    view->setFrameShape(QFrame::NoFrame);
    view->setSpacing(0);
    // The cards follow the list's width.
    view->setResizeMode(QListView::Adjust);
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Lets the background behind the list show in the gaps between the cards.
    view->viewport()->setAutoFillBackground(false);
    // Reachable by Tab as well as by click, which is what brings up the focus ring.
    view->setFocusPolicy(Qt::StrongFocus);
    return view;
}

}  // namespace trovel
