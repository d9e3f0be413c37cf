/*
 * Draws stock lines as cards in a list view and turns clicks and keys into requests to switch a
 * line's alerts. The delegate paints from the model's line and keeps no copy of it, while the list
 * only emits a signal with the row and leaves the change itself to its listener. The painted
 * switch and the clickable one share a single geometry function, so they can't drift apart.
 * Changes that reset the model are meant to run inside keepPlace, because a reset drops the
 * current card.
 */
#include "features/reports/stock_line_list.h"

#include "core/theme/app_colors.h"
#include "core/widgets/choose_keys.h"
#include "core/widgets/icon_font.h"
#include "core/widgets/row_focus.h"
#include "core/widgets/switch_button.h"
#include "features/reports/report_look.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

namespace trovel {

namespace {

constexpr int stockCardGap = 5;
constexpr int stockCardInset = 14;
constexpr double stockCardRadius = 12;
constexpr int alertRowHeight = 36;

// The margin is cut from the row itself, 5 pixels above and below, so two neighbouring cards stand
// 10 pixels apart without any list spacing.
QRect stockCardBox(const QRect& rect)
{
    return rect.adjusted(0, stockCardGap, 0, -stockCardGap);
}

// The keys come in row order, so a position in this vector is also a row of the model.
std::vector<QString> stockLineKeys(const StockLineModel& model)
{
    std::vector<QString> keys;
    keys.reserve(static_cast<std::size_t>(model.rowCount()));
    for (int row = 0; row < model.rowCount(); ++row)
        keys.push_back(model.index(row).data(StockLineModel::keyRole).toString());
    return keys;
}

}  // namespace

// Works from the whole row rect, margins included, as both paint and the mouse handler have it.
// For a row at 0,0 of 400 by 118 the box ends at right 399 and bottom 112, so the switch starts at
// x 399 - 14 - 44 = 341 and y 112 - 18 - 12 = 82, centred in the alert row.
QRect StockLineDelegate::switchRect(const QRect& rect)
{
    const QRect box = stockCardBox(rect);
    const QSize size(44, 24);
    return {box.right() - stockCardInset - size.width(), box.bottom() - alertRowHeight / 2 - size.height() / 2, size.width(),
            size.height()};
}

// The index plays no part: each row has the same size, which setUniformItemSizes in the list
// relies on.
QSize StockLineDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const
{
    return {cardRowWidth(option), cardHeight};
}

void StockLineDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // lineAt doesn't check its row, so a row past the filtered lines must be turned away here.
    if (index.row() >= m_model.rowCount())
        return;
    const StockSummaryLine& line = m_model.lineAt(index.row());
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const QRect box = stockCardBox(option.rect);
    painter->setPen(QPen(AppColors::border, 1));
    painter->setBrush(AppColors::surface);
    // The half pixel inset puts the 1 pixel pen on pixel centres, which keeps the antialiased
    // border sharp and inside the box.
    painter->drawRoundedRect(QRectF(box).adjusted(0.5, 0.5, -0.5, -0.5), stockCardRadius, stockCardRadius);

    const int left = box.left() + stockCardInset;
    const int right = box.right() - stockCardInset;
    const int top = box.top() + 12;
    QFont nameFont = option.font;
    nameFont.setPixelSize(15);
    nameFont.setWeight(QFont::DemiBold);
    QFont smallFont = option.font;
    smallFont.setPixelSize(12);
    QFont pillFont = option.font;
    pillFont.setPixelSize(11);
    pillFont.setWeight(QFont::DemiBold);
    const QFontMetrics nameMetrics(nameFont);
    const QFontMetrics smallMetrics(smallFont);
    const QFontMetrics pillMetrics(pillFont);

    // Right: the quantity over the status pill.
    QFont quantityFont = nameFont;
    quantityFont.setWeight(QFont::Bold);
    const QFontMetrics quantityMetrics(quantityFont);
    const QString quantity = onHandText(line);
    const StockPill pill = stockPill(line);
    // Leaves 8 pixels on either side of the text.
    const int pillWidth = pillMetrics.horizontalAdvance(pill.text) + 16;
    // The right column is as wide as the wider of its two texts, and the name and detail get what
    // is left.
    const int rightWidth = std::max(quantityMetrics.horizontalAdvance(quantity), pillWidth);
    painter->setFont(quantityFont);
    painter->setPen(AppColors::mainText);
    painter->drawText(QRect(right - rightWidth, top, rightWidth, quantityMetrics.height()), Qt::AlignRight | Qt::AlignVCenter,
                      quantity);
    const QRect pillBox(right - pillWidth, top + quantityMetrics.height() + 6, pillWidth, pillMetrics.height() + 6);
    painter->setPen(Qt::NoPen);
    painter->setBrush(pill.background);
    painter->drawRoundedRect(pillBox, pillBox.height() / 2.0, pillBox.height() / 2.0);
    painter->setFont(pillFont);
    painter->setPen(pill.foreground);
    painter->drawText(pillBox, Qt::AlignCenter, pill.text);

    // Left: the name on one line, then the SKU and the reorder level.
    const int textWidth = std::max(0, right - rightWidth - 12 - left);
    painter->setFont(nameFont);
    painter->setPen(AppColors::mainText);
    painter->drawText(QRect(left, top, textWidth, nameMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                      nameMetrics.elidedText(line.name, Qt::ElideRight, textWidth));
    QString detail = line.sku;
    if (const QString reorder = reorderText(line); !reorder.isEmpty())
        detail += QStringLiteral("  ·  ") + reorder;
    painter->setFont(smallFont);
    painter->setPen(AppColors::secondaryText);
    painter->drawText(QRect(left, top + nameMetrics.height() + 6, textWidth, smallMetrics.height()),
                      Qt::AlignLeft | Qt::AlignVCenter, smallMetrics.elidedText(detail, Qt::ElideRight, textWidth));

    // Below a divider: the alert row and its switch.
    const int dividerY = box.bottom() - alertRowHeight;
    painter->setPen(QPen(AppColors::border, 1));
    painter->drawLine(left, dividerY, right, dividerY);
    const bool on = line.stockAlertEnabled;
    const QColor alertColour = on ? AppColors::secondaryText : AppColors::pending;
    const QPixmap bell = IconFont::icon(on ? QStringLiteral("notifications_active") : QStringLiteral("notifications_off"),
                                        alertColour, 16)
                             .pixmap(16, 16);
    const int rowMiddle = box.bottom() - alertRowHeight / 2;
    painter->drawPixmap(left, rowMiddle - 8, bell);
    QFont alertFont = smallFont;
    if (!on)
        alertFont.setWeight(QFont::Bold);
    painter->setFont(alertFont);
    painter->setPen(alertColour);
    const QRect toggle = switchRect(option.rect);
    // Starts after the 16 pixel bell and a gap of 6, and stops 8 pixels short of the switch.
    painter->drawText(QRect(left + 22, rowMiddle - 10, std::max(0, toggle.left() - 8 - left - 22), 20),
                      Qt::AlignLeft | Qt::AlignVCenter, alertText(on));
    if (!m_model.switchesEnabled())
        painter->setOpacity(0.45);
    paintSwitch(*painter, QRectF(toggle), on);
    // Full opacity returns before the focus ring, so a card with a disabled switch still shows its
    // focus clearly.
    painter->setOpacity(1);
    if (option.state & QStyle::State_HasFocus)
        paintFocusRing(*painter, QRectF(box), stockCardRadius);
    painter->restore();
}

StockLineList::StockLineList(StockLineModel* model, QWidget* parent) : QListView(parent), m_model(model)
{
    setModel(model);
    setItemDelegate(new StockLineDelegate(*model, this));
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setFrameShape(QFrame::NoFrame);
    // The cards follow the list's width.
    setResizeMode(QListView::Adjust);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setAutoFillBackground(false);
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
}

// Notes the current card's key, row and scroll offset before the change, since a model reset
// invalidates the index. Afterwards the key is looked up among the new rows, with the old row as
// the fallback position.
void StockLineList::keepPlace(const std::function<void()>& change)
{
    const QString current = currentIndex().data(StockLineModel::keyRole).toString();
    const int place = currentIndex().row();
    const int scrolled = verticalScrollBar()->value();
    change();
    if (current.isEmpty())
        return;
    const int row = rowPlaceAfter(stockLineKeys(*m_model), current, place);
    if (row >= 0)
        setCurrentIndex(m_model->index(row));
    // The scroll bar clamps its value to its range, and after a reset that range is only right
    // once the items are laid out. The value is set last because setCurrentIndex may itself
    // scroll; a shorter list ends at its new maximum.
    doItemsLayout();
    verticalScrollBar()->setValue(scrolled);
}

// The one gate for mouse and keyboard: while the switches are disabled the request is dropped. The
// model isn't changed here.
void StockLineList::askToggle(int row)
{
    if (row >= 0 && m_model->switchesEnabled())
        Q_EMIT alertToggleRequested(row);
}

void StockLineList::mouseReleaseEvent(QMouseEvent* event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    QListView::mouseReleaseEvent(event);
    // visualRect gives the same row rect the delegate paints in, so the hit area is exactly the
    // drawn switch. Clicks elsewhere on the card only get the base class's handling.
    if (index.isValid() && event->button() == Qt::LeftButton &&
        StockLineDelegate::switchRect(visualRect(index)).contains(event->position().toPoint()))
        askToggle(index.row());
}

void StockLineList::keyPressEvent(QKeyEvent* event)
{
    // These keys are consumed even when askToggle drops the request; without a current card they
    // go on to the base class.
    if ((event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        currentIndex().isValid()) {
        askToggle(currentIndex().row());
        return;
    }
    QListView::keyPressEvent(event);
}

}  // namespace trovel
