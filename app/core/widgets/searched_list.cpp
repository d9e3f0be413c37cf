/*
 * Supplies the half of a searched list that needs no record type, by turning a SearchResultsLook
 * into the parts a LoadView is built from. The scrolling column arrives already made: it is named
 * here, passed on as the content, and kept as a member for the row accessors.
 */
#include "core/widgets/searched_list.h"

#include "core/async/detach.h"
#include "core/widgets/empty_state.h"

#include <QLabel>
#include <QScrollArea>

namespace trovel {

namespace {

LoadViewParts searchedListParts(const SearchResultsLook& look, const ScrollingColumn& column)
{
    const QString& prefix = look.namePrefix;
    column.area->setObjectName(look.listKey.isEmpty() ? prefix + QStringLiteral("_results_list") : look.listKey);
    column.holder->setObjectName(prefix + QStringLiteral("_results_rows"));
    // Made without a parent; it is handed on through parts.empty.
    auto* empty = new EmptyState(look.emptyIcon, look.emptyText);
    empty->setObjectName(prefix + QStringLiteral("_results_empty"));
    LoadViewParts parts;
    parts.failureKey = prefix + QStringLiteral("_error");
    parts.content = column.area;
    parts.empty = empty;
    parts.running = LoadRunning::bar;
    parts.failureLook = {look.errorIcon, look.errorIconColor, false};
    parts.failureMargins = QMargins(16, look.errorTopMargin, 16, 0);
    parts.barKey = prefix + QStringLiteral("_progress");
    parts.barAccent = look.accent;
    parts.barTrack = look.track;
    return parts;
}

}  // namespace

// The parts are put together before the base exists, hence by a free function that uses only its
// arguments. The label is looked up after LoadView is built, because findChild searches this
// view's own descendants.
SearchedListBase::SearchedListBase(QWidget* screen, const SearchResultsLook& look, ScrollingColumn column)
    : LoadView(screen, searchedListParts(look, column), screen)
    , m_column(column)
    , m_emptyText(findChild<QLabel*>(QStringLiteral("empty_state_text")))
{
}

void SearchedListBase::startSearch(QCoro::Task<bool> search)
{
    detach(std::move(search));
}

void SearchedListBase::setEmptyText(const QString& text)
{
    m_emptyText->setText(text);
}

}  // namespace trovel
