/*
 * Shows a year's numbering series under a heading with a count and two buttons, and turns clicks
 * into signals for the owner to act on. The constructor builds the heading, the empty card and the
 * holder for the cards, then hands the last two to a LoadView that shows the state of the screen's
 * load. showSeries() later fills the holder with one SeriesCard per series and refreshes the view.
 * Nothing is stored or sent from here: seeding, adding and toggling all leave as signals.
 */
#include "features/docseries/series_section.h"

#include "core/theme/app_colors.h"
#include "core/theme/app_theme.h"
#include "core/ui/load_view.h"
#include "core/widgets/card_frame.h"
#include "core/widgets/icon_font.h"
#include "core/widgets/styled_label.h"
#include "core/widgets/switch_button.h"
#include "features/docseries/series_card.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace trovel {

SeriesSection::SeriesSection(QWidget* screen, QWidget* parent) : QWidget(parent)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);

    auto* heading = new QHBoxLayout;
    heading->setSpacing(10);
    QLabel* title = styledLabel(QStringLiteral("Document Series"), 16, QFont::Bold, AppColors::mainText, this);
    title->setWordWrap(false);
    heading->addWidget(title);
    // The pill has no text until the first showSeries(), which writes the number of series into
    // it.
    m_count = new QLabel(this);
    m_count->setObjectName(QStringLiteral("series_count"));
    m_count->setStyleSheet(QStringLiteral("#series_count { background: %1; color: %2; border-radius: 10px; "
                                          "padding: 3px 10px; font-weight: 700; font-size: 12px; }")
                               .arg(AppColors::primaryContainer.name(), AppColors::onPrimaryContainer.name()));
    heading->addWidget(m_count);
    heading->addStretch(1);
    auto* seed = new QPushButton(QStringLiteral("Seed Defaults"), this);
    seed->setObjectName(QStringLiteral("seed_defaults_button"));
    AppTheme::setKind(seed, Kind::text);
    seed->setCursor(Qt::PointingHandCursor);
    // The button's click is passed straight on as the section's own signal, so the owner needs no
    // access to the button.
    connect(seed, &QPushButton::clicked, this, &SeriesSection::seedRequested);
    heading->addWidget(seed);
    auto* add = new QToolButton(this);
    add->setObjectName(QStringLiteral("add_series_button"));
    add->setIcon(IconFont::icon(QStringLiteral("add_circle"), AppColors::primary, 24));
    add->setToolTip(QStringLiteral("Add custom series"));
    add->setAccessibleName(QStringLiteral("Add custom series"));
    add->setCursor(Qt::PointingHandCursor);
    connect(add, &QToolButton::clicked, this, &SeriesSection::addRequested);
    heading->addWidget(add);
    m_add = add;
    column->addLayout(heading);

    // The empty card and the cards' holder are made without a parent here and reach the view
    // through LoadViewParts below.
    auto* empty = new CardFrame;
    empty->setObjectName(QStringLiteral("series_empty"));
    auto* line = new QVBoxLayout(empty);
    line->setContentsMargins(18, 18, 18, 18);
    line->addWidget(styledLabel(QStringLiteral("No document series configured for this year"), 14, QFont::Normal,
                                AppColors::secondaryText, empty));

    auto* cardsHolder = new QWidget;
    auto* cards = new QVBoxLayout(cardsHolder);
    cards->setContentsMargins(0, 0, 0, 0);
    cards->setSpacing(10);
    // The row keeper works on the holder's layout, so this must be set before showSeries() puts
    // cards in it.
    m_cards = RowsInPlace<DocumentSeries>(cards);

    LoadViewParts parts;
    parts.failureKey = QStringLiteral("document_series_error");
    parts.content = cardsHolder;
    parts.empty = empty;
    // The heading stays above a load, so the thin bar says it runs.
    parts.running = LoadRunning::bar;
    parts.barKey = QStringLiteral("series_loading");
    parts.failureLook.centred = false;
    parts.failureMargins = QMargins(0, 4, 0, 4);
    m_view = new LoadView(screen, parts, this);
    // The view asks this at the time it needs the answer, so it sees the rows of the latest
    // showSeries() and not those present at construction, when there are none.
    m_view->setHasContent([this] { return !m_cards.rows().empty(); });
    column->addWidget(m_view);
}

void SeriesSection::showSeries(const std::vector<DocumentSeries>& series)
{
    m_count->setText(QString::number(series.size()));
    // The function builds the card for a series when the row keeper asks for one. The card's click
    // handler holds its own copy of the series, because the click comes long after this call and
    // the caller's vector may be gone by then.
    m_cards.show(series, [this](const DocumentSeries& one) {
        auto* card = new SeriesCard(one, m_view->content());
        connect(card->activeSwitch(), &SwitchButton::clicked, this, [this, one] { Q_EMIT toggleRequested(one); });
        return card;
    });
    // This comes after the rows are in place, as the content test set in the constructor looks at
    // them; refreshed earlier, the view would judge by the old rows.
    m_view->refresh();
}

}  // namespace trovel
