/*
 * Shows a code and a hint in a framed box and turns clicks and keys into one tapped() signal;
 * acting on the tap is left to the receiver. setCode() supplies the text together with the colours
 * of the frame and both labels. Until its first call the code is empty and the box has no frame
 * style of its own.
 */
#include "core/widgets/pairing_code_box.h"

#include "core/theme/app_colors.h"
#include "core/widgets/choose_keys.h"
#include "core/widgets/styled_label.h"

#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace trovel {

namespace {

const QColor expiredBorder = QColor::fromRgba(0xFFFB7185);

// Starts from the label's current palette so that only the text colour changes.
void setTextColor(QLabel* label, const QColor& color)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
}

}  // namespace

PairingCodeBox::PairingCodeBox(const Look& look, QWidget* parent)
    : QFrame(parent)
    , m_code(styledLabel(QString(), 36, QFont::Black, AppColors::success, this))
    , m_hint(styledLabel(QStringLiteral("Tap to copy"), 12, QFont::Medium, AppColors::success, this))
{
    // setCode() builds its style sheet selector from this name, so it has to be set before that
    // call and be usable as a selector id.
    setObjectName(look.boxKey);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    chooseWithKeys(this, [this] { Q_EMIT tapped(); });
    m_code->setObjectName(look.codeKey);
    m_code->setAlignment(Qt::AlignCenter);
    m_code->setWordWrap(false);
    QFont spaced = m_code->font();
    if (look.monospace) {
        spaced.setFamilies({QStringLiteral("monospace")});
        // The hint lets Qt pick another fixed-pitch font where no family of that name is
        // installed.
        spaced.setStyleHint(QFont::Monospace);
    }
    // Absolute spacing is in pixels per letter: at 8, a code of six letters grows by 48.
    spaced.setLetterSpacing(QFont::AbsoluteSpacing, look.letterSpacing);
    m_code->setFont(spaced);
    m_hint->setAlignment(Qt::AlignCenter);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 18, 20, 14);
    column->setSpacing(4);
    column->addWidget(m_code);
    column->addWidget(m_hint);
}

// The selector names the box because QLabel is itself a QFrame: a bare "QFrame" rule would draw
// the border around both labels too.
void PairingCodeBox::setCode(const QString& code, bool expired)
{
    const QColor background = expired ? AppColors::errorLight : AppColors::successLight;
    const QColor border = expired ? expiredBorder : AppColors::success;
    const QColor text = expired ? AppColors::error : AppColors::success;
    // The style sheet first: setting it polishes the labels anew, which would undo their colours.
    setStyleSheet(QStringLiteral("QFrame#%4 { background: %1; border: 2px solid %2; border-radius: 14px; }"
                                 "QFrame#%4:focus { border-color: %3; }")
                      .arg(background.name(), border.name(), AppColors::primary.name(), objectName()));
    m_code->setText(code);
    setTextColor(m_code, text);
    setTextColor(m_hint, text);
}

void PairingCodeBox::mousePressEvent(QMouseEvent* event)
{
    // Accepted, so that the release comes here too.
    event->setAccepted(event->button() == Qt::LeftButton);
}

void PairingCodeBox::mouseReleaseEvent(QMouseEvent* event)
{
    // The pressed widget receives the release even when the pointer has left it, so the position
    // is checked: dragging off the box before letting go cancels the tap.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Q_EMIT tapped();
}

}  // namespace trovel
