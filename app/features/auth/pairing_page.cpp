/*
 * Lays out the page that the pairing screens derive from. The constructor fills the card with
 * badge, heading and explanation before a derived constructor's body runs, so whatever that body
 * adds through card() lands below them. The finished card then goes into a scrolling page under
 * the title bar.
 */
#include "features/auth/pairing_page.h"

#include "core/theme/app_colors.h"
#include "core/theme/app_theme.h"
#include "core/widgets/card_frame.h"
#include "core/widgets/centred_scroll_page.h"
#include "core/widgets/gradient_badge.h"
#include "core/widgets/styled_label.h"
#include "core/widgets/screen_title_bar.h"

#include <QLabel>
#include <QVBoxLayout>

namespace trovel {

namespace {
constexpr int pairingColumnWidth = 420;
constexpr int pairingBadgeSize = 64;
}  // namespace

PairingPage::PairingPage(const Intro& intro, QWidget* parent) : QWidget(parent)
{
    AppTheme::fillBackground(this);

    // Made without a parent; it is handed to the CentredScrollPage at the end of the constructor.
    auto* frame = new CardFrame;
    frame->setObjectName(QStringLiteral("pairing_card"));
    // Being the frame's own layout, it makes the frame the parent of every widget added through
    // card().
    m_card = new QVBoxLayout(frame);
    m_card->setContentsMargins(24, 28, 24, 24);
    m_card->setSpacing(16);

    auto* badge = new GradientBadge(intro.badgeIcon, intro.badgeColor, intro.badgeColor, pairingBadgeSize, frame);
    auto* heading = styledLabel(intro.heading, 20, QFont::Bold, AppColors::mainText, frame);
    heading->setObjectName(QStringLiteral("pairing_heading"));
    heading->setAlignment(Qt::AlignCenter);
    auto* text = styledLabel(intro.text, 14, QFont::Normal, AppColors::secondaryText, frame);
    text->setObjectName(QStringLiteral("pairing_explanation"));
    text->setAlignment(Qt::AlignCenter);
    m_card->addWidget(badge, 0, Qt::AlignHCenter);
    m_card->addWidget(heading);
    m_card->addWidget(text);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new ScreenTitleBar(intro.title, this));
    // Stretch 1 gives this page all the height the title bar leaves.
    column->addWidget(new CentredScrollPage(frame, pairingColumnWidth, this), 1);
}

}  // namespace trovel
