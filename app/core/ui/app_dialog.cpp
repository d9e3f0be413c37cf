#include "core/ui/app_dialog.h"

#include "core/theme/app_colors.h"
#include "core/theme/app_theme.h"
#include "core/widgets/button_text.h"
#include "core/widgets/icon_font.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace trovel {

namespace {
constexpr qreal radius = 18;
}

AppDialog::AppDialog(QWidget* parent, const QString& title)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint),
      m_titleIcon(new QLabel(this)),
      m_title(new QLabel(title, this)),
      m_content(new QVBoxLayout),
      m_buttons(new QHBoxLayout)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setWindowTitle(title);
    setMinimumWidth(320);
    m_title->setObjectName(QStringLiteral("dialog_title"));
    m_title->setWordWrap(true);
    m_title->setTextFormat(Qt::PlainText);
    AppTheme::setKind(m_title, Kind::dialogTitle);
    m_content->setSpacing(12);
    m_buttons->setSpacing(8);
    m_buttons->addStretch(1);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 20);
    column->setSpacing(16);
    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(10);
    titleRow->addWidget(m_titleIcon);
    titleRow->addWidget(m_title, 1);
    m_titleIcon->hide();
    column->addLayout(titleRow);
    column->addLayout(m_content);
    column->addLayout(m_buttons);
}

void AppDialog::setTitleIcon(const QString& icon, const QColor& color)
{
    m_titleIcon->setPixmap(IconFont::icon(icon, color, 24).pixmap(24, 24));
    m_titleIcon->show();
}

QPushButton* AppDialog::addButton(const QString& text, const char* kind)
{
    auto* button = new QPushButton(literalButtonText(text), this);
    button->setAutoDefault(false);
    AppTheme::setKind(button, kind);
    m_buttons->addWidget(button);
    return button;
}

QPushButton* AppDialog::addDismissButton(const QString& text, const char* kind)
{
    QPushButton* button = addButton(text, kind);
    button->setEnabled(!m_heldOpen);
    connect(button, &QPushButton::clicked, this, &QDialog::reject);
    m_dismissButtons.append(button);
    return button;
}

void AppDialog::holdOpen(bool held)
{
    m_heldOpen = held;
    for (QPushButton* button : std::as_const(m_dismissButtons))
        button->setEnabled(!held);
}

void AppDialog::reject()
{
    // Escape and closing the window come here as well.
    if (m_heldOpen)
        return;
    dismissed();
    QDialog::reject();
}

void AppDialog::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(AppColors::border, 1));
    painter.setBrush(AppColors::surface);
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
}

}  // namespace trovel
