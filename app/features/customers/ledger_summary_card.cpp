/*
 * Draws the head of the ledger from one customer's details. The constructor settles once whether
 * the limit is exceeded, and that answer picks the gradient, the bar's colour and whether a
 * warning row is added. Nothing here updates a card later, so changed details need a new one. The
 * small helpers build the chips and figures in translucent white, which lets either gradient show
 * through.
 */
#include "features/customers/ledger_summary_card.h"

#include "core/format/number_format.h"
#include "core/widgets/icon_font.h"
#include "core/widgets/styled_label.h"
#include "features/customers/ledger_rules.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace trovel {

namespace {

QColor translucentWhite(qreal alpha)
{
    QColor white(Qt::white);
    white.setAlphaF(alpha);
    return white;
}

// Writes the alpha out as a fraction, because QColor::name() in its default form would drop it.
// White at 0.18 becomes about "rgba(255, 255, 255, 0.18)".
QString cssRgba(const QColor& colour)
{
    return QStringLiteral("rgba(%1, %2, %3, %4)")
        .arg(colour.red())
        .arg(colour.green())
        .arg(colour.blue())
        .arg(colour.alphaF());
}

QLabel* chip(const QString& icon, const QString& text, QWidget* parent)
{
    auto* label = new QLabel(parent);
    // Rich text lets one label hold two fonts, and it is why the text must be escaped: "A & B"
    // would otherwise be read as markup. The three values go into a single arg() call, so a "%1"
    // inside the text is left alone.
    label->setTextFormat(Qt::RichText);
    // The icon glyph in the Material font, then the text itself, escaped.
    label->setText(QStringLiteral("<span style=\"font-family:'%1'; font-size:14px;\">%2</span>&nbsp;%3")
                       .arg(IconFont::font(14).family(), icon, text.toHtmlEscaped()));
    // Gives assistive tools the plain text in place of the markup and the glyph's name.
    label->setAccessibleName(text);
    label->setStyleSheet(QStringLiteral("color: white; background: %1; border-radius: 10px; padding: 3px 10px;"
                                        " font-size: 12px;")
                             .arg(cssRgba(translucentWhite(0.18))));
    return label;
}

// The alpha applies to the amount alone; the caption stays at 0.85. The key names the amount's
// label, not the box, so a lookup by that name finds the figure itself.
QWidget* figure(const QString& caption, const Decimal& amount, qreal alpha, const QString& key, QWidget* parent)
{
    auto* box = new QWidget(parent);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(styledLabel(caption.toUpper(), 11, QFont::DemiBold, translucentWhite(0.85), box));
    QLabel* value = styledLabel(money(amount), 20, QFont::Bold, translucentWhite(alpha), box);
    value->setObjectName(key);
    value->setWordWrap(false);
    layout->addWidget(value);
    return box;
}

}  // namespace

// The value is kept as given, so the caller must keep it within 0 to 1, as creditUtilisation does.
// It is rounded only for the accessible name: 0.456 reads as 46%.
UtilisationBar::UtilisationBar(double value, QColor colour, QWidget* parent)
    : QWidget(parent), m_value(value), m_colour(std::move(colour))
{
    setObjectName(QStringLiteral("customer_utilisation_bar"));
    setFixedHeight(8);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAccessibleName(QStringLiteral("%1% of the credit limit used").arg(qRound(m_value * 100)));
}

void UtilisationBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const QRectF track = rect();
    painter.setBrush(translucentWhite(0.25));
    painter.drawRoundedRect(track, 4, 4);
    // At zero only the track is drawn. Otherwise the fill is a share of the width: 0.25 of a bar
    // 200 wide covers 50. The radius of 4 is half the fixed height, which makes the ends round.
    if (m_value > 0) {
        painter.setBrush(m_colour);
        painter.drawRoundedRect(QRectF(track.x(), track.y(), track.width() * m_value, track.height()), 4, 4);
    }
}

LedgerSummaryCard::LedgerSummaryCard(const CustomerDetail& customer, QWidget* parent)
    : CardFrame(parent), m_overLimit(isOverLimit(customer))
{
    setObjectName(QStringLiteral("customer_summary_card"));
    // Starts from the card's own decoration and changes only the fill and the border, so its other
    // settings stay.
    BoxDecoration look = decoration();
    look.gradient = m_overLimit ? diagonalGradient(QColor::fromRgba(0xFFE11D48), QColor::fromRgba(0xFFBE123C))
                                : diagonalGradient(QColor::fromRgba(0xFF4F46E5), QColor::fromRgba(0xFF2563EB));
    // The plain colour is removed so that the gradient is the only fill.
    look.color.reset();
    look.border.width = 0;
    setDecoration(look);
    setProperty("overLimit", m_overLimit);

    QString title = customer.name;
    // A local name that is absent or empty adds nothing, which avoids a title ending in "()".
    if (customer.localName && !customer.localName->isEmpty())
        title += QStringLiteral(" (") + *customer.localName + u')';
    QLabel* name = styledLabel(title, 20, QFont::Bold, Qt::white, this);
    name->setObjectName(QStringLiteral("customer_summary_name"));

    QString status = customer.customerCode + QStringLiteral(" · ") + customer.customerType;
    if (!customer.active)
        status += QStringLiteral(" · INACTIVE");
    QLabel* badge = styledLabel(status, 12, QFont::DemiBold, Qt::white, this);
    badge->setObjectName(QStringLiteral("customer_status_badge"));
    badge->setWordWrap(false);
    badge->setStyleSheet(QStringLiteral("background: %1; border-radius: 8px; padding: 2px 8px;")
                             .arg(cssRgba(translucentWhite(0.2))));

    auto* chips = new QHBoxLayout;
    chips->setSpacing(8);
    // Captures by reference, which holds because it is called only while the constructor runs.
    // Chips appear in the order of the calls.
    const auto addChip = [&](const QString& icon, const QString& text, const QString& key) {
        QLabel* made = chip(icon, text, this);
        made->setObjectName(key);
        chips->addWidget(made);
    };
    if (customer.phone)
        addChip(QStringLiteral("phone"), *customer.phone, QStringLiteral("customer_phone_chip"));
    // Skipped when it repeats the phone number. With no phone at all the two optionals differ, so
    // the number is still shown.
    if (customer.whatsappPhone && customer.whatsappPhone != customer.phone)
        addChip(QStringLiteral("chat"), *customer.whatsappPhone, QStringLiteral("customer_whatsapp_chip"));
    if (customer.email)
        addChip(QStringLiteral("email"), *customer.email, QStringLiteral("customer_email_chip"));
    if (customer.gstin)
        addChip(QStringLiteral("receipt_long"), QStringLiteral("GSTIN ") + *customer.gstin,
                QStringLiteral("customer_gstin_chip"));
    chips->addStretch(1);

    auto* figures = new QHBoxLayout;
    figures->setSpacing(24);
    figures->addWidget(figure(QStringLiteral("Outstanding"), customer.outstandingBalance, 1.0,
                              QStringLiteral("customer_outstanding_balance"), this));
    figures->addWidget(figure(QStringLiteral("Credit Limit"), customer.creditLimit, 0.85,
                              QStringLiteral("customer_credit_limit"), this));
    // The available credit is the figure in the customer's details, not a subtraction made here.
    figures->addWidget(figure(QStringLiteral("Available"), customer.availableCredit, 0.85,
                              QStringLiteral("customer_available_credit"), this));
    figures->addStretch(1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 18, 20, 18);
    layout->setSpacing(10);
    layout->addWidget(name);
    auto* badgeRow = new QHBoxLayout;
    badgeRow->addWidget(badge);
    badgeRow->addStretch(1);
    layout->addLayout(badgeRow);
    layout->addLayout(chips);
    layout->addLayout(figures);
    // The bar is full both at the limit and beyond it, so the colour tells the two apart: 5000
    // owed of 5000 is green, 5000.01 is yellow. With no limit, 0.40 owed gives a yellow bar filled
    // to 40%.
    layout->addWidget(new UtilisationBar(creditUtilisation(customer),
                                         m_overLimit ? QColor::fromRgba(0xFFFDE047) : QColor::fromRgba(0xFF6EE7B7),
                                         this));
    if (m_overLimit) {
        QLabel* warning = chip(QStringLiteral("warning"), QStringLiteral("Over credit limit"), this);
        warning->setObjectName(QStringLiteral("customer_over_limit_chip"));
        // Setting a style sheet replaces the one chip() gave, so the padding, radius and font size
        // are repeated here.
        warning->setStyleSheet(QStringLiteral("color: #FEF08A; background: rgba(253, 224, 71, 0.2); border-radius: 10px;"
                                              " padding: 3px 10px; font-size: 12px; font-weight: 600;"));
        auto* warningRow = new QHBoxLayout;
        warningRow->addWidget(warning);
        warningRow->addStretch(1);
        layout->addLayout(warningRow);
    }
}

}  // namespace trovel
