/*
 * Draws a coloured button that swaps its icon for a turning spinner and its text for a progress
 * text while a request runs. Busy and allowed are kept apart, and the button is enabled only when
 * it is allowed and not busy. The spinner is a child placed by hand over the room left for the
 * icon, so it is moved again when the text or the size changes.
 */
#include "features/returns/return_action_button.h"

#include "core/theme/app_colors.h"
#include "core/theme/app_theme.h"
#include "core/widgets/icon_font.h"
#include "core/widgets/spinner.h"

#include <QPixmap>

namespace trovel {

namespace {

constexpr int kIcon = 18;
constexpr int kIconGap = 8;  // between the icon and the text, as the style draws it

}  // namespace

ReturnActionButton::ReturnActionButton(const QString& text, const QString& busyText, const QString& icon,
                                       const QColor& fill, QWidget* parent)
    : QPushButton(text, parent),
      m_text(text),
      m_busyText(busyText),
      m_icon(IconFont::icon(icon, AppColors::onPrimary, kIcon)),
      m_spinner(new Spinner(kIcon - 2, AppColors::onPrimary, this))
{
    // The kind is set before the button's own style sheet, which then lays the colours over it.
    // With keyboard focus the 2px border is paid for by 2px less padding (14 to 12, 20 to 18), so
    // the button does not grow.
    AppTheme::setKind(this, Kind::filled);
    setIcon(m_icon);
    setIconSize(QSize(kIcon, kIcon));
    m_spinner->hide();
    // Clicks and hovering on the spinner's spot reach the button beneath.
    m_spinner->setAttribute(Qt::WA_TransparentForMouseEvents);
    // A busy button keeps its colour although it is disabled.
    setStyleSheet(QStringLiteral("QPushButton { background: %1; color: %2; border: none; padding: 14px 20px; }"
                                 "QPushButton:hover { background: %3; }"
                                 "QPushButton:disabled { background: %4; color: %5; }"
                                 "QPushButton[busy=\"true\"]:disabled { background: %1; color: %2; }"
                                 "QPushButton[keyFocus=\"true\"] { border: 2px solid %6; padding: 12px 18px; }")
                      .arg(fill.name(), AppColors::onPrimary.name(), fill.darker(110).name(),
                           AppColors::border.name(), AppColors::secondaryText.name(), AppColors::mainText.name()));
}

void ReturnActionButton::setBusy(bool busy)
{
    // Owners call this on each state refresh; an unchanged value costs no restyling.
    if (busy == m_busy)
        return;
    m_busy = busy;
    setText(busy ? m_busyText : m_text);
    // An empty pixmap keeps the icon's room, where the spinner turns.
    if (busy) {
        QPixmap blank(kIcon, kIcon);
        blank.fill(Qt::transparent);
        setIcon(QIcon(blank));
    } else {
        setIcon(m_icon);
    }
    setEnabled(!busy && m_allowed);
    setProperty("busy", busy);
    // Qt does not look at property selectors again by itself when a dynamic property changes.
    AppTheme::restyle(this);
    m_spinner->setVisible(busy);
    placeSpinner();
}

void ReturnActionButton::setAllowed(bool allowed)
{
    m_allowed = allowed;
    setEnabled(!m_busy && m_allowed);
}

void ReturnActionButton::resizeEvent(QResizeEvent* event)
{
    QPushButton::resizeEvent(event);
    placeSpinner();
}

void ReturnActionButton::placeSpinner()
{
    // The style centres icon and text together; the spinner takes the icon's place.
    const int content = kIcon + kIconGap + fontMetrics().horizontalAdvance(text());
    // With a width of 200 and a text 74 wide, content is 18 + 8 + 74 = 100 and the icon starts at
    // 50; the spinner goes to 51, as it is made 2 smaller than the icon. A text too wide for the
    // button gives 0 instead of a negative place.
    const int left = std::max(0, (width() - content) / 2);
    m_spinner->move(left + 1, (height() - m_spinner->height()) / 2);
}

}  // namespace trovel
