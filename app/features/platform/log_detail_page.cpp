/*
 * Provides the frame for a log entry's detail page: a title bar over a scrolling column with a
 * pill, the time and a card. The constructor builds the fixed parts, then addRowIfSet() appends
 * rows to the card and addBlock() adds further widgets below it, both in call order.
 */
#include "features/platform/log_detail_page.h"

#include "core/format/date_format.h"
#include "core/theme/app_colors.h"
#include "core/widgets/card_frame.h"
#include "core/widgets/centred_scroll_page.h"
#include "core/widgets/screen_title_bar.h"
#include "core/widgets/shell_look.h"
#include "features/platform/platform_log_common.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace trovel {

namespace {
constexpr int columnWidth = 900;
}

LogDetailPage::LogDetailPage(const QString& key, const QString& title, QLabel* pill, const QDateTime& createdAt,
                             BoxDecoration cardLook, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(key);
    setAttribute(Qt::WA_StyledBackground);
    // The selector names this one widget, so the background does not spread to its children. The
    // key therefore has to be valid as a style sheet id.
    setStyleSheet(QStringLiteral("QWidget#%1 { background: %2; }").arg(key, ShellLook::css(AppColors::background)));
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);
    page->addWidget(new ScreenTitleBar(title));

    auto* content = new QWidget;
    m_column = new QVBoxLayout(content);
    m_column->setContentsMargins(16, 16, 16, 24);
    m_column->setSpacing(16);

    auto* header = new QHBoxLayout;
    header->setSpacing(12);
    pill->setObjectName(QStringLiteral("log_detail_pill"));
    header->addWidget(pill);
    auto* time = new QLabel(formatDateTimeWithSeconds(createdAt));
    time->setObjectName(QStringLiteral("log_detail_time"));
    time->setStyleSheet(QStringLiteral("color: %1; font-size: 13px;").arg(ShellLook::css(AppColors::secondaryText)));
    header->addWidget(time);
    header->addStretch(1);
    m_column->addLayout(header);

    auto* card = new CardFrame(nullptr, std::move(cardLook));
    card->setObjectName(QStringLiteral("log_detail_card"));
    m_card = new QVBoxLayout(card);
    m_card->setContentsMargins(16, 16, 16, 8);
    m_card->setSpacing(0);
    m_column->addWidget(card);
    m_column->addStretch(1);

    page->addWidget(new CentredScrollPage(content, columnWidth), 1);
}

// Only a missing value is skipped; an empty string still gets its row.
void LogDetailPage::addRowIfSet(const QString& label, const std::optional<QString>& value)
{
    if (value)
        m_card->addWidget(PlatformLogCommon::kv(label, *value));
}

void LogDetailPage::addBlock(QWidget* block)
{
    // Inserts before the closing stretch, which must stay last to keep the content at the top.
    // With header, card and stretch the count is 3, so the first block goes to index 2.
    m_column->insertWidget(m_column->count() - 1, block);
}

}  // namespace trovel
