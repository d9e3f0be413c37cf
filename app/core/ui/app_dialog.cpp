#include "core/ui/app_dialog.h"

#include "core/theme/app_colors.h"
#include "core/theme/app_theme.h"
#include "core/ui/first_show.h"
#include "core/widgets/button_text.h"
#include "core/widgets/icon_font.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace trovel {

namespace {

constexpr qreal radius = 18;
// A scanner types the keys of its code a few milliseconds apart and ends it with Enter; a hand
// is slower between a key and Enter.
constexpr qint64 burstGapMs = 35;

// Watches every key press of the application: it notes when a key that types a character was
// last pressed, and holds back from dialogs an Enter that follows one within the burst gap or
// that a held key repeats.
class ScannerEnterGuard : public QObject {
public:
    using QObject::QObject;

    bool inBurst() const { return m_typed && m_sinceTyped.elapsed() < burstGapMs; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // A key press goes to the focus widget, then up its parents while none takes it: each
        // delivery is looked at. An Enter held back at the first goes no further; one let through
        // has ended the burst, so its later deliveries are let through too.
        auto* widget = qobject_cast<QWidget*>(watched);
        if (event->type() != QEvent::KeyPress || !widget)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            const bool held = key->isAutoRepeat() || inBurst();
            m_typed = false;
            return held && qobject_cast<AppDialog*>(widget->window());
        }
        if (!key->text().isEmpty() && key->text().front().isPrint()) {
            m_sinceTyped.start();
            m_typed = true;
        }
        return false;
    }

private:
    QElapsedTimer m_sinceTyped;
    bool m_typed = false;
};

QPointer<ScannerEnterGuard> s_guard;

void guardDialogsFromScannedEnter()
{
    if (!s_guard && qApp) {
        s_guard = new ScannerEnterGuard(qApp);
        qApp->installEventFilter(s_guard);
    }
}

}  // namespace

bool AppDialog::takesEnterNow()
{
    return !s_guard || !s_guard->inBurst();
}

AppDialog::AppDialog(QWidget* parent, const QString& title)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint),
      m_titleIcon(new QLabel(this)),
      m_title(new QLabel(title, this)),
      m_content(new QVBoxLayout),
      m_buttons(new QHBoxLayout)
{
    guardDialogsFromScannedEnter();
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
    // Enter presses the button that has the focus, and the filled one from a field.
    button->setAutoDefault(true);
    if (qstrcmp(kind, Kind::filled) == 0)
        button->setDefault(true);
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

void AppDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!focusWidget()) {
        if (QWidget* field = firstField(this))
            field->setFocus(Qt::OtherFocusReason);
    }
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
