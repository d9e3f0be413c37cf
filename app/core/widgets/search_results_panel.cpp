/*
 * Stacks a progress bar, an error box and a results area in one column, and sets what they show
 * from a single call, showState. The constructor builds each part once and names it from the look;
 * afterwards only visibility, texts and the page on view change here. Rows are put into the
 * scrolling column from outside, and showState is merely told whether there are any. A click on
 * the retry button is passed on as a signal.
 */
#include "core/widgets/search_results_panel.h"

#include "core/async/detach.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_theme.h"
#include "core/widgets/card_frame.h"
#include "core/widgets/empty_state.h"
#include "core/widgets/icon_font.h"
#include "core/widgets/scrolling_column.h"
#include "core/widgets/styled_label.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace trovel {

SearchResultsPanel::SearchResultsPanel(const SearchResultsLook& look, QWidget* parent) : QWidget(parent)
{
    // Answers the widget as a plain QWidget pointer, so a call can wrap a creation where that type
    // is enough. A prefix of "x" with "_error" gives "x_error".
    const auto named = [&look](QWidget* widget, const char* suffix) {
        widget->setObjectName(look.namePrefix + QLatin1String(suffix));
        return widget;
    };

    m_progress = new QProgressBar(this);
    named(m_progress, "_progress");
    // A range of 0 to 0 puts the bar in its busy mode, which suits a search whose length is not
    // known.
    m_progress->setRange(0, 0);
    m_progress->setTextVisible(false);
    m_progress->setFixedHeight(2);
    // The order of the arguments matters: the track fills %1, the ground, and the accent fills %2,
    // the moving chunk.
    m_progress->setStyleSheet(QStringLiteral("QProgressBar { border: none; background: %1; }"
                                             "QProgressBar::chunk { background: %2; }")
                                  .arg(look.track.name(), look.accent.name()));

    BoxDecoration rose;
    rose.color = AppColors::errorContainer;
    rose.border.width = 0;
    rose.radius = 10;
    // The margins belong to the hidden part, so no gap stays while there is no error.
    m_errorBox = named(new QWidget(this), "_error");
    auto* errorCard = new CardFrame(m_errorBox, rose);
    m_error = styledLabel(QString(), 13, QFont::Normal, AppColors::onErrorContainer, errorCard);
    named(m_error, "_error_text");
    auto* errorLayout = new QHBoxLayout(errorCard);
    errorLayout->setContentsMargins(14, 10, 14, 10);
    errorLayout->setSpacing(10);
    if (!look.errorIcon.isEmpty()) {
        auto* icon = new QLabel(errorCard);
        named(icon, "_error_icon");
        icon->setPixmap(IconFont::icon(look.errorIcon, look.errorIconColor, 20).pixmap(20, 20));
        errorLayout->addWidget(icon, 0, Qt::AlignTop);
    }
    errorLayout->addWidget(m_error, 1);
    m_retry = new QPushButton(QStringLiteral("Retry"), errorCard);
    named(m_retry, "_error_retry");
    AppTheme::setKind(m_retry, Kind::text);
    connect(m_retry, &QPushButton::clicked, this, &SearchResultsPanel::retryClicked);
    errorLayout->addWidget(m_retry, 0, Qt::AlignVCenter);
    auto* errorPlace = new QVBoxLayout(m_errorBox);
    errorPlace->setContentsMargins(16, look.errorTopMargin, 16, 0);
    errorPlace->addWidget(errorCard);

    const ScrollingColumn list = makeScrollingColumn(this, look.rowMargins, 10);
    m_list = list.area;
    if (look.listKey.isEmpty())
        named(list.area, "_results_list");
    else
        list.area->setObjectName(look.listKey);
    m_rowsHolder = named(list.holder, "_results_rows");
    m_rows = list.rows;
    // The stretch takes the spare height, so a few rows stay together at the top. Rows must be
    // inserted ahead of it; one appended to the layout would land below it.
    m_rows->addStretch(1);

    // The order of the pages matters: showState picks them by index, the list as 0 and the empty
    // state as 1.
    m_results = new QStackedWidget(this);
    m_results->addWidget(list.area);
    auto* empty = new EmptyState(look.emptyIcon, look.emptyText, this);
    m_results->addWidget(named(empty, "_results_empty"));
    // Found by object name, so it depends on EmptyState giving its label exactly this name;
    // setEmptyText writes through the pointer.
    m_emptyText = empty->findChild<QLabel*>(QStringLiteral("empty_state_text"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_progress);
    layout->addWidget(m_errorBox);
    layout->addWidget(m_results, 1);
}

void SearchResultsPanel::showState(bool loading, const std::optional<QString>& error, bool retryMayHelp,
                                   bool hasRows)
{
    m_progress->setVisible(loading);
    m_errorBox->setVisible(error.has_value());
    // With no error the text is emptied too, so the hidden label keeps no old message.
    m_error->setText(error.value_or(QString()));
    // The button sits inside the error box, so true shows nothing while the box is hidden.
    m_retry->setVisible(retryMayHelp);
    // While a search runs or an error stands, a list without rows stays on page 0, blank, instead
    // of claiming that nothing was found. Only hasRows false, loading false and no error together
    // give page 1.
    const bool nothingFound = !hasRows && !loading && !error;
    m_results->setCurrentIndex(nothingFound ? 1 : 0);
}

void SearchResultsPanel::setEmptyText(const QString& text)
{
    m_emptyText->setText(text);
}

void SearchResultsPanel::startSearch(QCoro::Task<bool> search)
{
    // A task can be moved but not copied, so it is handed over whole.
    detach(std::move(search));
}

}  // namespace trovel
