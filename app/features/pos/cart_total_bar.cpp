#include "features/pos/cart_total_bar.h"

#include "core/theme/app_colors.h"
#include "core/theme/app_theme.h"
#include "core/widgets/busy_button.h"
#include "core/widgets/styled_label.h"

#include <QHBoxLayout>
#include <QLabel>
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
    connect(m_checkout, &BusyButton::clicked, this, &CartTotalBar::checkoutClicked);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(m_total);
    texts->addWidget(m_tax);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    layout->addLayout(texts, 1);
    layout->addWidget(m_checkout, 1);
}

void CartTotalBar::showTotal(const QString& total, const QString& tax)
{
    m_total->setText(total);
    m_tax->setText(tax);
    m_tax->setVisible(!tax.isEmpty());
}

void CartTotalBar::showCheckout(const QString& label, const QColor& color, bool busy, bool enabled)
{
    if (m_checkout->text() != label)
        m_checkout->setText(label);
    if (color != m_color) {
        m_color = color;
        m_checkout->setStyleSheet(
            QStringLiteral("QPushButton { background: %1; color: %2; padding: 10px 18px; font-weight: 600; }"
                           "QPushButton:disabled { background: %3; color: %4; }"
                           "QPushButton[busy=\"true\"] { background: %1; }")
                .arg(color.name(), AppColors::onPrimary.name(), AppColors::border.name(),
                     AppColors::secondaryText.name()));
    }
    if (m_checkout->isBusy() != busy)
        m_checkout->setBusy(busy);
    // setBusy disables the button; enabled applies when not busy.
    if (!busy && m_checkout->isEnabled() != enabled)
        m_checkout->setEnabled(enabled);
}

}  // namespace trovel
