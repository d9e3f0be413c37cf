/*
 * Builds the cards of the cash day screen from plain data: the date, the invitation to open the
 * day, the status band, the drawer breakdown and the list of movements. Each public function makes
 * a new card under the given parent and returns it, keeping no reference, so changed data needs a
 * new card. The helpers above them share the column margins, the divider and the row with an
 * amount on the right. Whether the session is open decides both the band's look and how much of
 * the breakdown is shown.
 */
#include "features/eod/eod_cards.h"

#include "core/format/date_format.h"
#include "core/theme/app_colors.h"
#include "core/widgets/card_frame.h"
#include "core/widgets/elided_label.h"
#include "core/widgets/icon_label.h"
#include "core/widgets/styled_label.h"
#include "core/format/number_format.h"
#include "features/eod/eod_amounts.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <tuple>

namespace trovel {

namespace {

// The band's gradient ends, written as alpha, red, green and blue; FF in front makes them opaque.
// The first pair is for an open session, the second for a closed one.
const QColor openFrom = QColor::fromRgba(0xFF0D9488);
const QColor openTo = QColor::fromRgba(0xFF059669);
const QColor closedFrom = QColor::fromRgba(0xFF1E293B);
const QColor closedTo = QColor::fromRgba(0xFF475569);

// The margins and spacing are the common start; a card that wants its lines closer sets the
// spacing again afterwards.
QVBoxLayout* cardColumn(QWidget* card)
{
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(18, 16, 18, 16);
    column->setSpacing(10);
    return column;
}

// The line is drawn by the background of a frame one pixel high, so the frame's own border is
// switched off.
QFrame* divider(QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFixedHeight(1);
    line->setStyleSheet(QStringLiteral("background: %1; border: none;").arg(AppColors::border.name()));
    return line;
}

// A label on the left and an amount on the right; the amount's label carries the key.
void addRow(QVBoxLayout* column, QWidget* parent, const QString& label, const Decimal& amount, const char* key,
            bool bold, const QColor& colour = AppColors::mainText)
{
    // Bold marks the totals: it also lifts the label from the secondary to the main text colour.
    // The amount's colour is separate, so that a variance can have its own.
    const QFont::Weight weight = bold ? QFont::Bold : QFont::Normal;
    auto* row = new QHBoxLayout;
    // The label has the stretch, which pushes the amount to the right edge and lines the amounts
    // up from row to row.
    row->addWidget(styledLabel(label, 14, weight, bold ? AppColors::mainText : AppColors::secondaryText, parent), 1);
    QLabel* value = styledLabel(money(amount), 14, weight, colour, parent);
    value->setObjectName(QLatin1String(key));
    value->setWordWrap(false);
    value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    row->addWidget(value);
    column->addLayout(row);
}

// Shows type, reason and signed amount in a line. The sign and its colour come from the direction
// and not from the amount: 150 going out is written with a minus in rose, 150 coming in with a
// plus in green.
QWidget* movementRow(const CashMovement& movement, QWidget* parent)
{
    auto* row = new QWidget(parent);
    row->setObjectName(QStringLiteral("cash_movement_") + movement.id);
    // Anything other than "OUT" is shown as money coming in.
    const bool out = movement.direction == QLatin1String(CashMovement::directionOut);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 4, 0, 4);
    line->setSpacing(8);
    QLabel* type = styledLabel(movement.movementType, 14, QFont::DemiBold, AppColors::mainText, row);
    type->setObjectName(QStringLiteral("cash_movement_type"));
    type->setWordWrap(false);
    line->addWidget(type);
    // The reason may be absent or empty; both leave it out, without a lone dot. Whichever branch
    // runs adds one stretching item, which keeps the amount at the right edge.
    if (movement.reason && !movement.reason->isEmpty()) {
        QFont small = row->font();
        small.setPixelSize(13);
        // The reason is free text of any length, so it is the part that gets shortened when the
        // row is narrow; type and amount stay whole.
        auto* reason = new ElidedLabel(QStringLiteral("· ") + *movement.reason, AppColors::secondaryText, small, row);
        reason->setObjectName(QStringLiteral("cash_movement_reason"));
        reason->setAccessibleName(reason->text());
        line->addWidget(reason, 1);
    } else {
        line->addStretch(1);
    }
    QLabel* amount = styledLabel((out ? QStringLiteral("-") : QStringLiteral("+")) + money(movement.amount), 14,
                                 QFont::Bold, out ? AppColors::error : AppColors::success, row);
    amount->setObjectName(QStringLiteral("cash_movement_amount"));
    amount->setWordWrap(false);
    line->addWidget(amount);
    return row;
}

}  // namespace

QWidget* eodDateCard(const QDate& today, QWidget* parent)
{
    auto* card = new CardFrame(parent);
    auto* row = new QHBoxLayout(card);
    row->setContentsMargins(18, 14, 18, 14);
    row->setSpacing(12);
    row->addWidget(iconLabel(QStringLiteral("calendar_today"), AppColors::primary, 22, card));
    QLabel* date = styledLabel(formatLongDate(today), 16, QFont::DemiBold, AppColors::mainText, card);
    date->setObjectName(QStringLiteral("eod_date"));
    row->addWidget(date, 1);
    return card;
}

// The caller makes the button and connects it; this card only gives it a place.
QWidget* eodNotOpenedCard(QPushButton* openDay, QWidget* parent)
{
    auto* card = new CardFrame(parent);
    card->setObjectName(QStringLiteral("eod_not_opened"));
    QVBoxLayout* column = cardColumn(card);
    column->setSpacing(8);
    column->addWidget(iconLabel(QStringLiteral("point_of_sale"), AppColors::primary, 40, card), 0, Qt::AlignHCenter);
    // Both lines go through the same steps and differ only in the listed values. The entries must
    // have the same tuple type, or the list would not compile.
    for (const auto& [text, size, weight, colour] :
         {std::tuple{QStringLiteral("No cash session opened for today yet."), 16, QFont::Bold, AppColors::mainText},
          std::tuple{QStringLiteral("Count your starting cash float to begin transactions."), 14, QFont::Normal,
                     AppColors::secondaryText}}) {
        QLabel* label = styledLabel(text, size, weight, colour, card);
        label->setAlignment(Qt::AlignCenter);
        column->addWidget(label);
    }
    // From here the card owns the button and deletes it with itself, so the caller must not use
    // the pointer after the card is gone.
    openDay->setParent(card);
    column->addSpacing(6);
    column->addWidget(openDay);
    return card;
}

// The band shows the session's status text as it is stored, while the colours, the lock icon and
// the pill follow isOpen().
QWidget* eodStatusBand(const EodSession& session, QWidget* parent)
{
    const bool open = session.isOpen();
    CardOptions look;
    look.gradient = open ? diagonalGradient(openFrom, openTo) : diagonalGradient(closedFrom, closedTo);
    // A border of no width, so that the gradient reaches the edge of the band.
    look.border = BorderSide{Qt::transparent, 0};
    auto* band = new CardFrame(parent, AppDecorations::card(look));
    band->setObjectName(QStringLiteral("eod_status_band"));
    auto* row = new QHBoxLayout(band);
    row->setContentsMargins(20, 16, 20, 16);
    row->setSpacing(14);
    row->addWidget(iconLabel(open ? QStringLiteral("lock_open") : QStringLiteral("lock"), AppColors::onPrimary, 30, band));
    QLabel* status = styledLabel(session.status, 17, QFont::Bold, AppColors::onPrimary, band);
    status->setObjectName(QStringLiteral("eod_status"));
    row->addWidget(status, 1);
    auto* pill = new QLabel(open ? QStringLiteral("ACTIVE") : QStringLiteral("RECONCILED"), band);
    pill->setObjectName(QStringLiteral("eod_status_pill"));
    pill->setStyleSheet(QStringLiteral("#eod_status_pill { background: rgba(255, 255, 255, 50); color: white; "
                                       "border-radius: 10px; padding: 3px 10px; font-weight: 700; font-size: 12px; }"));
    row->addWidget(pill, 0, Qt::AlignVCenter);
    return band;
}

QWidget* eodBreakdownCard(const EodSession& session, QWidget* parent)
{
    auto* card = new CardFrame(parent);
    card->setObjectName(QStringLiteral("eod_breakdown"));
    QVBoxLayout* column = cardColumn(card);
    column->addWidget(styledLabel(QStringLiteral("Drawer Breakdown"), 16, QFont::Bold, AppColors::mainText, card));
    addRow(column, card, QStringLiteral("Opening Cash"), session.openingCash, "eod_opening_cash", false);
    // An open session ends here with the opening cash alone. The expected cash therefore stays
    // hidden until the close, which keeps the cashier's count a blind one.
    if (session.isOpen())
        return card;
    column->addWidget(divider(card));
    addRow(column, card, QStringLiteral("Cash Sales"), session.cashSales, "eod_cash_sales", false);
    addRow(column, card, QStringLiteral("Cash Refunds"), session.cashRefunds, "eod_cash_refunds", false);
    addRow(column, card, QStringLiteral("Expected Cash"), session.expectedCash, "eod_expected_cash", true);
    // The counted cash and the variance are optional and tested separately, so a closed session
    // lacking either just has no row for it. Without the test an absent value would be
    // dereferenced.
    if (session.actualCash) {
        column->addWidget(divider(card));
        addRow(column, card, QStringLiteral("Actual Cash"), *session.actualCash, "eod_actual_cash", true);
    }
    // The row takes its colour from the value: a variance of 0 is green, -20 rose and 20 amber.
    if (session.variance)
        addRow(column, card, QStringLiteral("Variance"), *session.variance, "eod_variance", true,
               varianceColor(*session.variance));
    return card;
}

// The rows keep the order of the given list. An empty list leaves a card with the heading alone,
// so whether to show it then is up to the caller.
QWidget* eodMovementsCard(const std::vector<CashMovement>& movements, QWidget* parent)
{
    auto* card = new CardFrame(parent);
    card->setObjectName(QStringLiteral("eod_movements"));
    QVBoxLayout* column = cardColumn(card);
    column->setSpacing(4);
    column->addWidget(
        styledLabel(QStringLiteral("Cash Movements Today"), 16, QFont::Bold, AppColors::mainText, card));
    for (const CashMovement& movement : movements)
        column->addWidget(movementRow(movement, card));
    return card;
}

}  // namespace trovel
