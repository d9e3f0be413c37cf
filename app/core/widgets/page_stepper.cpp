/*
 * Shows the position in a paged list and asks for the neighbouring page, without loading anything
 * itself. A click only emits pageWanted(); the stored offset moves when the owner calls showPage()
 * with the new asked offset. Until that call, another click asks for the same page again.
 */
#include "core/widgets/page_stepper.h"

#include "core/theme/app_colors.h"
#include "core/ui/message_bar_host.h"
#include "core/widgets/icon_tool_button.h"
#include "core/widgets/styled_label.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

#include <algorithm>

namespace trovel {

PageStepper::PageStepper(const QString& keyPrefix, int pageSize, QWidget* parent)
    : PageStepper(PageStepperKeys{keyPrefix + QStringLiteral("page_summary"), keyPrefix + QStringLiteral("page_prev"),
                                  keyPrefix + QStringLiteral("page_next")},
                  pageSize, parent)
{
}

PageStepper::PageStepper(PageStepperKeys keys, int pageSize, QWidget* parent) : QWidget(parent), m_pageSize(pageSize)
{
    // It stands at the foot of its list: a message bar stands above it.
    keepClearOfMessageBars(this);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addStretch(1);
    m_summary = styledLabel(QString(), 13, QFont::Normal, AppColors::secondaryText, this);
    m_summary->setObjectName(keys.summary);
    row->addWidget(m_summary);
    m_previous = iconToolButton(QStringLiteral("chevron_left"), QStringLiteral("Previous page"), keys.previous, this);
    // Clamped at the start of the list: from offset 10 with pages of 20 it asks for 0, not -10.
    connect(m_previous, &QToolButton::clicked, this,
            [this] { Q_EMIT pageWanted(std::max(0, m_askedOffset - m_pageSize)); });
    row->addWidget(m_previous);
    m_next = iconToolButton(QStringLiteral("chevron_right"), QStringLiteral("Next page"), keys.next, this);
    // No upper limit is applied here; showPage() disables the button when no row lies beyond the
    // asked page.
    connect(m_next, &QToolButton::clicked, this, [this] { Q_EMIT pageWanted(m_askedOffset + m_pageSize); });
    row->addWidget(m_next);
}

void PageStepper::showPage(int askedOffset, int shownOffset, int shownCount, std::int64_t total)
{
    m_askedOffset = askedOffset;
    m_summary->setText(total > 0 ? summaryText(shownOffset, shownCount, total) : QString());
    m_previous->setEnabled(askedOffset > 0);
    // With 45 rows and pages of 20, offset 20 leaves the button enabled (40 < 45) and offset 40
    // disables it (60 is past the end).
    m_next->setEnabled(askedOffset + m_pageSize < total);
}

QString PageStepper::summaryText(int offset, int count, std::int64_t total)
{
    // Widened before adding so the sum cannot overflow an int, then capped at the total: offset
    // 40, count 20 and total 45 give "41-45 of 45".
    const std::int64_t last = std::min<std::int64_t>(std::int64_t(offset) + count, total);
    return QStringLiteral("%1-%2 of %3").arg(offset + 1).arg(last).arg(total);
}

}  // namespace trovel
