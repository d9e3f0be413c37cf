/*
 * Draws a product of the catalogue list as a card whose parts are built once in the constructor
 * and refilled for each product. showProduct sets everything that depends on the product, then
 * hands the stock line and cart quantity to setStock and setInCart, which can also be called alone
 * when just those change. setStock names its chip after the stored product, so the product has to
 * be stored first. release clears the identity and cart state of a card put aside. Mouse and
 * keyboard both end in tapped(), which carries no product; a receiver reads it from product().
 */
#include "shared/catalogue/product_card.h"

#include "core/format/number_format.h"
#include "core/theme/app_colors.h"
#include "core/widgets/box_decoration.h"
#include "core/widgets/chip_label.h"
#include "core/widgets/choose_keys.h"
#include "core/widgets/elided_label.h"
#include "core/widgets/flow_layout.h"
#include "core/widgets/icon_font.h"
#include "core/widgets/plain_tool_tip.h"
#include "shared/catalogue/stock_badge.h"
#include "shared/reports/stock_summary.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include <array>

namespace trovel {

namespace {

constexpr int letterBadgeSize = 48;
constexpr int pillHeight = 28;
constexpr int pillIconSize = 16;
const QColor unavailableGrey = QColor::fromRgba(0xFF94A3B8);

// The two end colours of a badge, each as 0xAARRGGBB.
struct GradientStops {
    QRgb from;
    QRgb to;
};

// Teal, indigo, sky blue and violet.
constexpr std::array<GradientStops, 4> badgeGradients{{{0xFF0D9488, 0xFF14B8A6},
                                                       {0xFF4F46E5, 0xFF6366F1},
                                                       {0xFF0284C7, 0xFF38BDF8},
                                                       {0xFF7C3AED, 0xFFA78BFA}}};

ChipLabel* chip(const QString& key, QWidget* parent)
{
    auto* label = new ChipLabel(AppColors::chipGrey, AppColors::secondaryText, parent);
    label->setObjectName(key);
    return label;
}

}  // namespace

QString productBadgeLetter(const QString& name)
{
    if (name.isEmpty())
        return QStringLiteral("P");
    // A letter outside the basic plane is two code units; half of one draws as garbage.
    const qsizetype length = name.at(0).isHighSurrogate() && name.size() > 1 ? 2 : 1;
    return name.left(length).toUpper();
}

int productBadgeGradient(const QString& name)
{
    // The result indexes badgeGradients, so the divisor must equal the number of entries there.
    // "Corn" starts with code 67, and 67 % 4 = 3 gives violet. A small Latin letter lies 32 above
    // its capital, a multiple of 4, so "corn" gets the same gradient.
    return name.isEmpty() ? 0 : name.at(0).unicode() % 4;
}

ProductLetterBadge::ProductLetterBadge(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("product_letter_badge"));
    setFixedSize(letterBadgeSize, letterBadgeSize);
    // Gives the badge the letter and gradient of an empty name, so it has something to draw before
    // a product arrives.
    setName(QString());
}

void ProductLetterBadge::setName(const QString& name)
{
    m_letter = productBadgeLetter(name);
    m_gradient = productBadgeGradient(name);
    update();
}

void ProductLetterBadge::paintEvent(QPaintEvent*)
{
    // m_gradient is set from productBadgeGradient and stays within 0 to 3, so the index needs no
    // check.
    const GradientStops& stops = badgeGradients[std::size_t(m_gradient)];
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(diagonalGradient(QColor::fromRgba(stops.from), QColor::fromRgba(stops.to)));
    painter.drawRoundedRect(QRectF(rect()), 12, 12);
    QFont letterFont = font();
    letterFont.setPixelSize(20);
    letterFont.setWeight(QFont::Bold);
    painter.setFont(letterFont);
    painter.setPen(AppColors::onPrimary);
    painter.drawText(rect(), Qt::AlignCenter, m_letter);
}

ProductActionPill::ProductActionPill(QWidget* parent) : PaintedText(parent)
{
    setObjectName(QStringLiteral("product_card_action"));
    setFixedHeight(pillHeight);
    QFont pillFont = font();
    pillFont.setPixelSize(12);
    pillFont.setWeight(QFont::DemiBold);
    setFont(pillFont);
    setText(QStringLiteral("Add"));
}

void ProductActionPill::setAvailable(bool available)
{
    m_available = available;
    // Text and flag change together: sizeHint measures the text, while paintEvent takes the icon
    // and colours from the flag.
    setText(available ? QStringLiteral("Add") : QStringLiteral("Unavailable"));
}

QSize ProductActionPill::sizeHint() const
{
    // Left margin, icon, gap, text and right margin, in that order. A text 24 pixels wide gives 12
    // + 16 + 4 + 24 + 12 = 68. paintEvent repeats these distances, so change both together.
    return {12 + pillIconSize + 4 + fontMetrics().horizontalAdvance(text()) + 12, pillHeight};
}

void ProductActionPill::paintEvent(QPaintEvent*)
{
    const QColor accent = m_available ? AppColors::primary : unavailableGrey;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_available ? AppColors::primaryContainer : AppColors::chipGrey);
    painter.drawRoundedRect(QRectF(rect()), height() / 2.0, height() / 2.0);
    const QRect iconBox(12, (height() - pillIconSize) / 2, pillIconSize, pillIconSize);
    // In the icon font the words "add" and "block" come out as the plus and the block sign. The
    // pill's own font has to be set again before its text is drawn.
    painter.setFont(IconFont::font(pillIconSize));
    painter.setPen(accent);
    painter.drawText(iconBox, Qt::AlignCenter, m_available ? QStringLiteral("add") : QStringLiteral("block"));
    painter.setFont(font());
    // QRect::right() is left + width - 1, here 27, so adding 5 starts the text at 32, which is the
    // 12 + 16 + 4 of sizeHint. The right margin of 10 instead of 12 leaves two pixels to spare
    // beyond the measured text.
    painter.drawText(rect().adjusted(iconBox.right() + 5, 0, -10, 0), Qt::AlignVCenter | Qt::AlignLeft, text());
}

ProductCard::ProductCard(QWidget* parent)
    : QWidget(parent)
    , m_badge(new ProductLetterBadge(this))
    , m_name(new ElidedLabel(QString(), AppColors::mainText, QFont(), this))
    , m_inCartBadge(new ChipLabel(AppColors::secondaryContainer, AppColors::secondary, this))
    , m_sku(chip(QStringLiteral("product_card_sku"), this))
    , m_localName(chip(QStringLiteral("product_card_local_name"), this))
    , m_matchType(chip(QStringLiteral("product_card_match_type"), this))
    , m_stock(new ChipLabel(AppColors::successLight, AppColors::success, this))
    , m_price(new QLabel(this))
    , m_action(new ProductActionPill(this))
{
    setCursor(Qt::PointingHandCursor);
    // Tab reaches the cards, but a click leaves the focus in the search field for the scanner.
    setFocusPolicy(Qt::TabFocus);
    chooseWithKeys(this, [this] { Q_EMIT tapped(); });

    m_name->setObjectName(QStringLiteral("product_card_name"));
    QFont nameFont = font();
    nameFont.setPixelSize(14);
    nameFont.setWeight(QFont::DemiBold);
    m_name->setFont(nameFont);
    // A long name wraps onto a second line and is cut there rather than widening the list; it
    // shows whole on hover.
    m_name->setMaximumLines(2);
    m_inCartBadge->setObjectName(QStringLiteral("product_in_cart_badge"));
    m_inCartBadge->hide();
    m_localName->hide();
    m_stock->hide();

    m_price->setObjectName(QStringLiteral("product_card_price"));
    // Keeps QLabel from guessing that a text is rich text.
    m_price->setTextFormat(Qt::PlainText);
    m_price->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont priceFont = m_price->font();
    priceFont.setPixelSize(15);
    priceFont.setWeight(QFont::Bold);
    m_price->setFont(priceFont);
    QPalette pricePalette = m_price->palette();
    pricePalette.setColor(QPalette::WindowText, AppColors::mainText);
    m_price->setPalette(pricePalette);

    auto* nameRow = new QHBoxLayout;
    nameRow->setSpacing(8);
    // The stretch gives the name the spare width and pushes the cart badge to the end of the row.
    nameRow->addWidget(m_name, 1);
    nameRow->addWidget(m_inCartBadge);

    // The chips wrap onto further rows on a narrow card; the price and its pill never give way.
    auto* chips = new FlowLayout(nullptr, 6);
    for (QWidget* part : std::initializer_list<QWidget*>{m_sku, m_localName, m_matchType, m_stock})
        chips->addWidget(part);

    auto* middle = new QVBoxLayout;
    middle->setSpacing(6);
    middle->addLayout(nameRow);
    middle->addLayout(chips);

    auto* right = new QVBoxLayout;
    right->setSpacing(6);
    right->addWidget(m_price, 0, Qt::AlignRight);
    right->addWidget(m_action, 0, Qt::AlignRight);

    // Passing this installs the layout on the card; the nested layouts become its own as they are
    // added. The widgets are already children of the card, so the layouts only place them.
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 10, 12, 10);
    row->setSpacing(12);
    row->addWidget(m_badge, 0, Qt::AlignVCenter);
    row->addLayout(middle, 1);
    row->addLayout(right);
}

// stock may be null. It is read during the call and not kept, so a later change in the summary has
// to be passed in through setStock.
void ProductCard::showProduct(const Product& product, const StockSummaryLine* stock, std::optional<Decimal> inCart)
{
    m_product = product;
    setObjectName(QStringLiteral("product_card_") + product.id);
    setAccessibleName(product.name);
    setToolTip(plainToolTip(product.name));
    m_badge->setName(product.name);
    m_name->setText(product.name);
    m_sku->setText(product.sku);
    m_localName->setVisible(product.localNameTa.has_value());
    if (product.localNameTa)
        m_localName->setText(*product.localNameTa);
    // No search, no match to speak of: an empty match type shows no chip.
    m_matchType->setText(product.matchType);
    m_matchType->setVisible(!product.matchType.isEmpty());
    // The test is for presence, so a price of zero still shows as an amount and only a missing
    // price as a dash.
    m_price->setText(product.sellingPrice ? money(product.sellingPrice) : QStringLiteral("—"));
    setStock(stock);
    setInCart(std::move(inCart));
}

void ProductCard::setStock(const StockSummaryLine* stock)
{
    // Without a stock line the product counts as available, so an absent summary does not grey the
    // pill.
    m_action->setAvailable(!stock || !stock->isOutOfStock());
    if (!stock) {
        m_stock->hide();
        // A hidden chip must not be found under the name of the product shown before.
        m_stock->setObjectName(QString());
        return;
    }
    const StockBadgeLook look = stockBadgeLook(*stock);
    m_stock->setObjectName(QStringLiteral("catalog_stock_badge_") + m_product.id);
    m_stock->setText(look.text);
    m_stock->setColors(look.background, look.foreground);
    m_stock->show();
}

void ProductCard::setInCart(std::optional<Decimal> quantity)
{
    if (quantity == m_inCart)
        return;
    // Taken before the assignment below, which overwrites the old state.
    const bool wasInCart = m_inCart.has_value();
    m_inCart = std::move(quantity);
    m_inCartBadge->setVisible(m_inCart.has_value());
    if (m_inCart)
        m_inCartBadge->setText(QStringLiteral("In Cart: ") + m_inCart->toPlainString());
    // The card's border depends on presence alone: going from 2 to 3 changes the badge text but
    // not the border.
    if (wasInCart != m_inCart.has_value())
        update();
}

void ProductCard::release()
{
    setObjectName(QString());
    m_stock->setObjectName(QString());
    m_product = Product();
    m_inCart.reset();
    // The badge has to be hidden here. On reuse, setInCart with no quantity finds nothing changed
    // and returns before it would hide it.
    m_inCartBadge->hide();
}

void ProductCard::paintEvent(QPaintEvent*)
{
    const bool inCart = m_inCart.has_value();
    const qreal borderWidth = inCart ? 2 : 1;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(inCart ? AppColors::secondary : AppColors::border, borderWidth));
    painter.setBrush(AppColors::surface);
    // The pen is centred on the outline, so moving in by half its width (1 for the cart border,
    // 0.5 otherwise) keeps the whole stroke inside the card.
    const qreal inset = borderWidth / 2;
    painter.drawRoundedRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset), 12, 12);
    if (hasFocus())
        paintFocusRing(painter, QRectF(rect()), 12);
}

void ProductCard::mousePressEvent(QMouseEvent* event)
{
    // Set anew on each press, so pressing another button while the left one is held cancels the
    // tap.
    m_pressed = event->button() == Qt::LeftButton;
    event->accept();
}

void ProductCard::mouseReleaseEvent(QMouseEvent* event)
{
    // Letting go outside the card cancels the tap. The pill's state plays no part, so an
    // unavailable product still emits tapped().
    const bool tap = m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    m_pressed = false;
    event->accept();
    // The signal goes last, so nothing here touches the card after a receiver has run.
    if (tap)
        Q_EMIT tapped();
}

}  // namespace trovel
