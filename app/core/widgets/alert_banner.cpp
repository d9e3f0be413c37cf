/*
 * Shows a message and icon on a rounded, tinted box that the widget paints itself behind its child
 * widgets. The critical flag picks one colour set, used alike by the constructor, the action
 * button and the painting. The widget is taller than its box: the gap below belongs to it, so the
 * layout margin and the painted rectangle must both leave it out.
 */
#include "core/widgets/alert_banner.h"

#include "core/theme/app_colors.h"
#include "core/widgets/button_text.h"
#include "core/widgets/icon_font.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

namespace trovel {

namespace {

constexpr int bannerIconSize = 20;
// Clear pixels under the box, counted in the bottom margin and again in paintEvent; change it only
// here.
constexpr int spaceBelow = 8;

struct BannerColors {
    QColor accent;
    QColor background;
    QColor text;
    QString icon;
};

BannerColors colorsFor(bool critical)
{
    if (critical)
        return {AppColors::error, AppColors::errorLight, AppColors::onErrorContainer, QStringLiteral("error")};
    return {AppColors::pending, AppColors::pendingLight, AppColors::pendingText, QStringLiteral("warning")};
}

}  // namespace

AlertBanner::AlertBanner(const QString& message, bool critical, QWidget* parent)
    : QWidget(parent), m_message(message), m_critical(critical), m_row(new QHBoxLayout(this))
{
    const BannerColors colors = colorsFor(critical);
    auto* icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("alert_banner_icon"));
    icon->setPixmap(IconFont::icon(colors.icon, colors.accent, bannerIconSize).pixmap(bannerIconSize, bannerIconSize));
    auto* text = new QLabel(message, this);
    text->setObjectName(QStringLiteral("alert_banner_message"));
    text->setWordWrap(true);
    // Without this QLabel guesses the format, and a message with tags in it could be drawn as rich
    // text.
    text->setTextFormat(Qt::PlainText);
    QFont font = text->font();
    font.setPixelSize(12);
    font.setWeight(QFont::DemiBold);
    text->setFont(font);
    QPalette palette = text->palette();
    palette.setColor(QPalette::WindowText, colors.text);
    text->setPalette(palette);

    m_row->setContentsMargins(14, 10, 14, 10 + spaceBelow);
    m_row->setSpacing(10);
    // Kept at the top, so the icon stays beside the first line when the message wraps.
    m_row->addWidget(icon, 0, Qt::AlignTop);
    // The stretch gives the text all spare width and pushes an action to the right end.
    m_row->addWidget(text, 1);
}

// Each call appends another button to the row. The banner owns it as its parent; the caller
// connects the click.
QPushButton* AlertBanner::addAction(const QString& label)
{
    auto* button = new QPushButton(literalButtonText(label), this);
    button->setObjectName(QStringLiteral("alert_banner_action"));
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(QStringLiteral("QPushButton { background: transparent; border: none; color: %1; "
                                         "font-weight: 700; padding: 4px 8px; }")
                              .arg(colorsFor(m_critical).text.name()));
    m_row->addWidget(button, 0, Qt::AlignVCenter);
    return button;
}

void AlertBanner::paintEvent(QPaintEvent*)
{
    const BannerColors colors = colorsFor(m_critical);
    QColor border = colors.accent;
    border.setAlphaF(0.4);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(border, 1));
    painter.setBrush(colors.background);
    // The half pixel centres the 1-pixel pen on whole pixels. A 100 by 50 widget gets a box from
    // 0.5 to 99.5 across and 0.5 to 41.5 down, with the last 8 rows clear.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5 - spaceBelow), 10, 10);
}

}  // namespace trovel
