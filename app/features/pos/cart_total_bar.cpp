/*
 * Shows the texts and the button it is handed and chooses between two arrangements of one grid. A
 * resize, a new total and a new button label can each change whether the parts fit, so all three
 * end in placeParts(), which compares the wanted widths with the bar's width. m_stacked remembers
 * the current arrangement, so the grid is touched only when the answer changes.
 */
#include "features/pos/cart_total_bar.h"

#include "core/theme/app_colors.h"
#include "core/theme/app_theme.h"
#include "core/widgets/busy_button.h"
#include "core/widgets/styled_label.h"

#include <QGridLayout>
#include <QLabel>
#include <QResizeEvent>
#include <QVBoxLayout>

namespace trovel {

CartTotalBar::CartTotalBar(QWidget* parent) : QWidget(parent)
{
    m_total = styledLabel(QString(), 18, QFont::Bold, AppColors::mainText, this);
    m_total->setObjectName(QStringLiteral("cart_total"));
    m_total->setWordWrap(false);
    m_tax = styledLabel(QString(), 12, QFont::Normal, AppColors::secondaryText, this);
    m_tax->setObjectName(QStringLiteral("cart_tax_total"));
    m_tax->hide();

    m_checkout = new BusyButton(QString(), Kind::filled, this);
    m_checkout->setObjectName(QStringLiteral("checkout_button"));
    m_checkout->setMinimumHeight(44);
    m_checkout->setCursor(Qt::PointingHandCursor);
    // Reached by Tab, Enter charges as Space does.
    m_checkout->setAutoDefault(true);
    connect(m_checkout, &BusyButton::clicked, this, &CartTotalBar::checkoutClicked);

    // Both labels share one holder, so placeParts() can measure and place them as a single cell.
    m_texts = new QWidget(this);
    auto* texts = new QVBoxLayout(m_texts);
    texts->setContentsMargins(0, 0, 0, 0);
    texts->setSpacing(2);
    m_total->setParent(m_texts);
    m_tax->setParent(m_texts);
    texts->addWidget(m_total);
    texts->addWidget(m_tax);
    m_grid = new QGridLayout(this);
    m_grid->setContentsMargins(0, 0, 0, 0);
    m_grid->setSpacing(12);
    m_grid->addWidget(m_texts, 0, 0);
    m_grid->addWidget(m_checkout, 0, 1);
    m_grid->setColumnStretch(0, 1);
    m_grid->setColumnStretch(1, 1);
}

void CartTotalBar::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeParts();
}

void CartTotalBar::placeParts()
{
    // Uses the wanted widths, not the current ones. With texts of 150, a spacing of 12 and a
    // button of 160 the parts need 322: a bar 322 wide keeps them side by side, one of 321 stacks
    // them.
    const int sideBySide =
        m_texts->sizeHint().width() + m_grid->horizontalSpacing() + m_checkout->sizeHint().width();
    const bool stacked = sideBySide > width();
    if (stacked == m_stacked)
        return;
    m_stacked = stacked;
    // Takes the button out of the layout only; it stays a child of the bar and is added again in
    // its new cell.
    m_grid->removeWidget(m_checkout);
    if (stacked) {
        m_grid->addWidget(m_checkout, 1, 0, 1, 2);
        // Without stretch the second column claims no share of the spare width, which leaves it to
        // the texts in the first.
        m_grid->setColumnStretch(1, 0);
    } else {
        m_grid->addWidget(m_checkout, 0, 1);
        m_grid->setColumnStretch(1, 1);
    }
}

void CartTotalBar::showTotal(const QString& total, const QString& tax)
{
    m_total->setText(total);
    m_tax->setText(tax);
    m_tax->setVisible(!tax.isEmpty());
    // Has to follow the new texts, since their size hint decides the arrangement.
    placeParts();
}

void CartTotalBar::showCheckout(const QString& label, const QColor& color, bool busy, bool enabled)
{
    if (m_checkout->text() != label) {
        m_checkout->setText(label);
        placeParts();
    }
    // m_color starts as an invalid colour, so the first valid one is seen as a change and sets the
    // style sheet. Later calls with the same colour skip the restyling.
    if (color != m_color) {
        m_color = color;
        m_checkout->setStyleSheet(
            QStringLiteral("QPushButton { background: %1; color: %2; padding: 10px 18px; font-weight: 600; }"
                           "QPushButton:disabled { background: %3; color: %4; }"
                           "QPushButton[busy=\"true\"] { background: %1; }"
                           "QPushButton[keyFocus=\"true\"] { border: 2px solid %5; padding: 8px 16px; }")
                .arg(color.name(), AppColors::onPrimary.name(), AppColors::border.name(),
                     AppColors::secondaryText.name(), AppColors::mainText.name()));
    }
    if (m_checkout->isBusy() != busy)
        m_checkout->setBusy(busy);
    // setBusy disables the button; enabled applies when not busy.
    if (!busy && m_checkout->isEnabled() != enabled)
        m_checkout->setEnabled(enabled);
}

}  // namespace trovel
