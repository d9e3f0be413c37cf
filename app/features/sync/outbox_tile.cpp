/*
 * Builds the tile of one outbox row from its JSON. Fields are read through textOf(), which yields
 * nothing for a missing or mistyped one, so the tile falls back to an empty text or leaves the
 * part out. The sale itself sits in the row as a string of JSON, which lineCount(),
 * tenderedAmount() and addSaleDetails() each read on their own; one of them finding nothing does
 * not stop the others. The status text then picks the icon and colours, and whether Retry stands
 * at the right.
 */
#include "features/sync/outbox_tile.h"

#include "core/format/date_format.h"
#include "core/format/number_format.h"
#include "core/local/local_database.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_theme.h"
#include "core/widgets/card_frame.h"
#include "core/widgets/icon_label.h"
#include "core/widgets/styled_label.h"
#include "shared/sales/sale_body.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStringList>
#include <QVBoxLayout>

#include <optional>

namespace trovel {

namespace {

// Tells an absent text from an empty one: a null "last_error" gives no value and so no error line,
// while an empty string counts as present.
std::optional<QString> textOf(const Json& row, const char* key)
{
    const auto found = row.find(key);
    if (found == row.end() || !found->is_string())
        return std::nullopt;
    return fromStd(found->get<std::string>());
}

// The number of sale lines; a payload that is not an object with a "lines" list counts none.
qsizetype lineCount(const Json& row)
{
    // With exceptions off, text that cannot be parsed yields a discarded value, which is not an
    // object. A missing payload and a broken one therefore both leave by the return below.
    const Json payload = Json::parse(toStd(textOf(row, "payload_json").value_or(QString())), nullptr,
                                     /*allow_exceptions=*/false);
    if (!payload.is_object())
        return 0;
    const auto lines = payload.find("lines");
    // The end check must come first, as the iterator may not be read there. A list of three lines
    // counts 3; "lines" holding an object or a number counts 0.
    return lines != payload.end() && lines->is_array() ? qsizetype(lines->size()) : 0;
}

// What the queued sale will be paid: the sum of the tender amounts its payload carries, or none
// for a sale whose price is set when it syncs (or whose tenders cannot be read).
std::optional<Decimal> tenderedAmount(const Json& row)
{
    const Json payload = Json::parse(toStd(textOf(row, "payload_json").value_or(QString())), nullptr,
                                     /*allow_exceptions=*/false);
    if (!payload.is_object())
        return std::nullopt;
    const auto tenders = payload.find("tenders");
    // An empty list is treated as no price; otherwise the untouched sum would be shown as the
    // amount.
    if (tenders == payload.end() || !tenders->is_array() || tenders->empty())
        return std::nullopt;
    Decimal sum;
    for (const Json& tender : *tenders) {
        // Amounts count only as strings, which Decimal parses directly; a JSON number is taken as
        // unreadable.
        const std::optional<QString> amount = tender.is_object() ? textOf(tender, "amount") : std::nullopt;
        const std::optional<Decimal> value = amount ? Decimal::parse(*amount) : std::nullopt;
        // One unreadable tender drops the whole sum, since a partial one would pass for the full
        // amount. "10.00" and "5.50" give 15.50, but "10.00" and a bare 5.5 give none.
        if (!value)
            return std::nullopt;
        sum = sum + *value;
    }
    return sum;
}

// The amount on the right of the title, never cut: the tendered sum, or, for a sale rung up
// offline and priced when it syncs, a word saying so.
QLabel* amountLabel(const Json& row, QWidget* parent)
{
    const std::optional<Decimal> amount = tenderedAmount(row);
    QLabel* label = amount ? styledLabel(money(*amount), 14, QFont::Bold, AppColors::mainText, parent)
                           : styledLabel(QStringLiteral("Priced when synced"), 12, QFont::Normal,
                                         AppColors::secondaryText, parent);
    label->setObjectName(QStringLiteral("outbox_entry_amount"));
    label->setWordWrap(false);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Minimum makes the size hint the least width the layout may give, so in a narrow tile the
    // title gives way and not the amount.
    label->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Preferred);
    return label;
}

// The icon's name and colour, and the background of the square behind it.
struct StatusLook {
    QString icon;
    QColor color;
    QColor tint;
};

// Anything but synced or failed, a missing status included, gets the pending look. A new status
// shows as pending until it has a branch here.
StatusLook statusLook(const QString& status)
{
    if (status == QLatin1String(LocalDatabase::statusSynced))
        return {QStringLiteral("check_circle"), AppColors::success, AppColors::successLight};
    if (status == QLatin1String(LocalDatabase::statusFailed))
        return {QStringLiteral("error"), AppColors::error, AppColors::errorLight};
    return {QStringLiteral("schedule"), AppColors::pending, AppColors::pendingLight};
}

QWidget* statusSquare(const StatusLook& look, QWidget* parent)
{
    QLabel* square = iconLabel(look.icon, look.color, 22, parent);
    square->setObjectName(QStringLiteral("outbox_status_icon"));
    square->setAlignment(Qt::AlignCenter);
    square->setFixedSize(40, 40);
    // name() writes the colour as #RRGGBB, so an alpha in the tint would be lost.
    square->setStyleSheet(QStringLiteral("background: %1; border-radius: 10px;").arg(look.tint.name()));
    return square;
}

QWidget* invoiceChip(const QString& number, QWidget* parent)
{
    QLabel* chip = styledLabel(number, 12, QFont::DemiBold, AppColors::secondaryText, parent);
    chip->setObjectName(QStringLiteral("outbox_invoice_chip"));
    chip->setWordWrap(false);
    chip->setStyleSheet(QStringLiteral("background: #F1F5F9; border-radius: 8px; padding: 4px 8px;"));
    return chip;
}

// What a queued sale carries beyond its lines, when its payload can be read: a split's tenders
// in their order, and a credit override with its reason.
void addSaleDetails(const Json& row, QVBoxLayout* texts, QWidget* tile)
{
    const std::optional<SaleBody> sale = readSavedSale(textOf(row, "payload_json").value_or(QString()));
    if (!sale)
        return;
    // Only a split lists its tenders by method; for other sales the amount beside the title is all
    // that is shown of them.
    if (sale->split) {
        QStringList tenders;
        for (const TenderInput& tender : sale->tenders)
            tenders.append(tender.method + QStringLiteral(" ") + money(tender.amount));
        QLabel* line = styledLabel(QStringLiteral("Split: ") + tenders.join(QStringLiteral(" · ")), 12,
                                   QFont::Normal, AppColors::secondaryText, tile);
        line->setObjectName(QStringLiteral("outbox_entry_tenders"));
        texts->addWidget(line);
    }
    if (sale->overrideCreditLimit) {
        QString text = QStringLiteral("Credit limit override");
        // The reason is optional: with "regular customer" the line reads "Credit limit override:
        // regular customer", without one it ends after "override".
        if (sale->overrideReason)
            text += QStringLiteral(": ") + *sale->overrideReason;
        QLabel* line = styledLabel(text, 12, QFont::Normal, AppColors::secondaryText, tile);
        line->setObjectName(QStringLiteral("outbox_entry_override"));
        texts->addWidget(line);
    }
}

}  // namespace

QWidget* outboxEntryTile(const Json& row, QWidget* parent, const std::function<void(QString)>& onRetry)
{
    // The id also ends the object names of the tile and its Retry button, which tells the rows
    // apart; a row without one gets the bare prefix.
    const QString id = textOf(row, "client_transaction_id").value_or(QString());
    const QString status = textOf(row, "status").value_or(QString());
    auto* tile = new CardFrame(parent);
    tile->setObjectName(QStringLiteral("outbox_entry_") + id);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(4);
    QLabel* title = styledLabel(QStringLiteral("%1 item(s) — %2").arg(lineCount(row)).arg(status), 14, QFont::Bold,
                                AppColors::mainText, tile);
    title->setObjectName(QStringLiteral("outbox_entry_title"));
    auto* head = new QHBoxLayout;
    head->setSpacing(12);
    // The stretch gives the title the spare width and keeps the amount at the right edge.
    head->addWidget(title, 1);
    head->addWidget(amountLabel(row, tile), 0, Qt::AlignTop);
    texts->addLayout(head);
    // A missing or malformed time makes an invalid QDateTime, which is handed to formatDateTime()
    // as it is.
    const QDateTime createdAt =
        QDateTime::fromString(textOf(row, "created_at").value_or(QString()), Qt::ISODateWithMs);
    QLabel* date = styledLabel(formatDateTime(createdAt), 12, QFont::Normal, AppColors::secondaryText, tile);
    date->setObjectName(QStringLiteral("outbox_entry_date"));
    texts->addWidget(date);
    // Details, when there are any, come between the date and the error, as the layout keeps the
    // order of these calls.
    addSaleDetails(row, texts, tile);
    // Depends on the field alone, so a row that is not failed still shows an error it carries.
    if (const std::optional<QString> error = textOf(row, "last_error")) {
        QLabel* line = styledLabel(*error, 12, QFont::Normal, AppColors::error, tile);
        line->setObjectName(QStringLiteral("outbox_entry_error"));
        texts->addWidget(line);
    }

    auto* layout = new QHBoxLayout(tile);
    layout->setContentsMargins(14, 12, 14, 12);
    layout->setSpacing(14);
    layout->addWidget(statusSquare(statusLook(status), tile), 0, Qt::AlignTop);
    layout->addLayout(texts, 1);
    // Failed is tested first, so such a row offers Retry even if it has an invoice number. The
    // chip depends on the number being there, not on the synced status.
    if (status == QLatin1String(LocalDatabase::statusFailed)) {
        auto* retry = new QPushButton(QStringLiteral("Retry"), tile);
        retry->setObjectName(QStringLiteral("outbox_retry_") + id);
        AppTheme::setKind(retry, Kind::filled);
        retry->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: %2; padding: 8px 16px; }")
                                 .arg(AppColors::error.name(), AppColors::onError.name()));
        retry->setCursor(Qt::PointingHandCursor);
        // Captures copies, because the click comes long after the caller's reference may have
        // ended. With the tile as context the connection ends when the tile does.
        QObject::connect(retry, &QPushButton::clicked, tile, [onRetry, id] { onRetry(id); });
        layout->addWidget(retry, 0, Qt::AlignVCenter);
    } else if (const std::optional<QString> number = textOf(row, "server_invoice_number")) {
        layout->addWidget(invoiceChip(*number, tile), 0, Qt::AlignVCenter);
    }
    return tile;
}

}  // namespace trovel
