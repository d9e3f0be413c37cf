/*
 * Builds the card for one category or brand out of a snapshot of the entry. Texts, buttons and
 * opacity are settled in the constructor and not updated later, so a changed entry needs a new
 * row. The row keeps no copy of the entry and its signals carry no argument; whoever creates it
 * has to bind the entry to the handlers.
 */
#include "features/products/master_data_row.h"

#include "core/theme/app_colors.h"
#include "core/widgets/icon_font.h"
#include "core/widgets/styled_label.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace trovel {

namespace {

constexpr qreal inactiveOpacity = 0.55;

QToolButton* rowButton(const QString& icon, const QColor& color, const QString& tooltip, const QString& key,
                       QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(key);
    button->setIcon(IconFont::icon(icon, color, 22));
    button->setToolTip(tooltip);
    // The button shows only an icon, so the tooltip doubles as the name screen readers announce.
    button->setAccessibleName(tooltip);
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

}  // namespace

QString MasterDataRow::subtitleOf(const MasterDataDetail& entry)
{
    const QString local = entry.localName.value_or(QString());
    // An active entry without a local name gives an empty line, not a placeholder.
    if (entry.active)
        return local;
    return local.isEmpty() ? QStringLiteral("Inactive") : local + QStringLiteral(" · Inactive");
}

MasterDataRow::MasterDataRow(const MasterDataDetail& entry, QWidget* parent) : TappableCard(parent)
{
    setObjectName(QStringLiteral("master_data_item_") + entry.id);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    QLabel* name = styledLabel(entry.name, 15, QFont::DemiBold, AppColors::mainText, this);
    name->setObjectName(QStringLiteral("master_data_row_name"));
    texts->addWidget(name);
    QLabel* subtitle = styledLabel(subtitleOf(entry), 13, QFont::Normal, AppColors::secondaryText, this);
    subtitle->setObjectName(QStringLiteral("master_data_row_subtitle"));
    texts->addWidget(subtitle);

    QToolButton* edit =
        rowButton(QStringLiteral("edit"), AppColors::secondaryText, QStringLiteral("Edit"),
                  QStringLiteral("master_data_edit_") + entry.id, this);
    connect(edit, &QToolButton::clicked, this, &MasterDataRow::editClicked);
    // The entry's state picks icon, colour and tooltip, but the object name is the same in both
    // cases, so the button is found by id whichever state it is in.
    QToolButton* toggle =
        entry.active ? rowButton(QStringLiteral("delete"), AppColors::error, QStringLiteral("Deactivate"),
                                 QStringLiteral("master_data_toggle_active_") + entry.id, this)
                     : rowButton(QStringLiteral("restore"), AppColors::success, QStringLiteral("Reactivate"),
                                 QStringLiteral("master_data_toggle_active_") + entry.id, this);
    connect(toggle, &QToolButton::clicked, this, &MasterDataRow::toggleClicked);
    connect(this, &TappableCard::tapped, this, &MasterDataRow::editClicked);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(16, 10, 8, 10);
    layout->setSpacing(8);
    layout->addLayout(texts, 1);
    layout->addWidget(edit);
    layout->addWidget(toggle);

    if (!entry.active) {
        // The effect fades the whole card, buttons included, but disables nothing: "Reactivate"
        // must still be clickable. setGraphicsEffect() takes ownership of it.
        auto* faded = new QGraphicsOpacityEffect(this);
        faded->setOpacity(inactiveOpacity);
        setGraphicsEffect(faded);
    }
}

}  // namespace trovel
