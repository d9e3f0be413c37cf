/*
 * Builds the small pieces the log screens and detail pages are made of, and turns action codes
 * into readable names and colours. Both kinds of label row go through one helper, and the copy
 * buttons of rows and text blocks come from another, so they look alike. Nothing here keeps state:
 * each call returns a new widget without a parent, which the caller has to place in a layout.
 */
#include "features/platform/platform_log_common.h"

#include "core/theme/app_colors.h"
#include "core/ui/copy_to_clipboard.h"
#include "core/widgets/box_decoration.h"
#include "core/widgets/card_frame.h"
#include "core/widgets/icon_font.h"
#include "core/widgets/shell_look.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStringList>
#include <QToolButton>
#include <QVBoxLayout>


namespace trovel {

namespace {

using ShellLook::css;

const QColor red = QColor::fromRgba(0xFFE11D48);
const QColor green = QColor::fromRgba(0xFF059669);
const QColor indigo = QColor::fromRgba(0xFF4F46E5);
const QColor blockFill = QColor::fromRgba(0xFFF1F5F9);

// Fixed for every row, so the values line up under one another whatever the length of their
// labels.
constexpr int labelColumn = 130;
// This and blockChrome repeat the 18 and 24 written in monoBlockHeightLimit in the header. Change
// them together, or short blocks and the limit are measured differently.
constexpr int lineHeight = 18;
constexpr int blockChrome = 24;

// Compares case-sensitively; actionColor upper-cases the code first for that reason.
bool endsWithAny(const QString& code, std::initializer_list<const char*> suffixes)
{
    for (const char* suffix : suffixes) {
        if (code.endsWith(QLatin1String(suffix)))
            return true;
    }
    return false;
}

// Has no action yet; each caller connects clicked itself.
QToolButton* copyButton(const QString& key)
{
    auto* button = new QToolButton;
    button->setObjectName(key);
    button->setToolTip(QStringLiteral("Copy"));
    button->setAccessibleName(QStringLiteral("Copy"));
    button->setIcon(IconFont::icon(QStringLiteral("content_copy"), AppColors::secondaryText, 16));
    button->setIconSize({16, 16});
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

// The button may be null, which gives the row without one. Otherwise the row's layout takes it
// over.
QWidget* row(const QString& label, const QString& value, QToolButton* button)
{
    auto* box = new QWidget;
    auto* line = new QHBoxLayout(box);
    line->setContentsMargins(0, 0, 0, 8);
    line->setSpacing(8);
    auto* name = new QLabel(label);
    name->setObjectName(QStringLiteral("kv_label"));
    name->setFixedWidth(labelColumn);
    name->setTextFormat(Qt::PlainText);
    name->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    name->setStyleSheet(QStringLiteral("color: %1; font-size: 12px;").arg(css(AppColors::secondaryText)));
    line->addWidget(name, 0, Qt::AlignTop);
    auto* shown = new QLabel(value);
    shown->setObjectName(QStringLiteral("kv_value"));
    // Without this QLabel guesses the format, and a recorded value containing tags would be
    // rendered instead of shown as it is.
    shown->setTextFormat(Qt::PlainText);
    shown->setWordWrap(true);
    shown->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    shown->setStyleSheet(QStringLiteral("color: %1; font-size: 14px;").arg(css(AppColors::mainText)));
    // The stretch gives the value all the width the label and button leave, and the top alignment
    // keeps those two beside its first line when it wraps.
    line->addWidget(shown, 1, Qt::AlignTop);
    if (button)
        line->addWidget(button, 0, Qt::AlignTop);
    return box;
}

}  // namespace

// Empty parts are dropped, so "USER__LOGIN_" gives "User Login" without double or trailing spaces.
// An empty code gives an empty string.
QString PlatformLogCommon::formatActionCode(const QString& code)
{
    QStringList words;
    for (const QString& part : code.split(QLatin1Char('_'), Qt::SkipEmptyParts))
        words.append(part.left(1).toUpper() + part.mid(1).toLower());
    return words.join(QLatin1Char(' '));
}

// Only the ending counts, and it includes the underscore: "session_revoked" is red and
// "TENANT_CREATED" green, but "REVOKED" by itself or "TENANT_CREATED_AGAIN" is indigo.
QColor PlatformLogCommon::actionColor(const QString& code)
{
    const QString upper = code.toUpper();
    if (endsWithAny(upper, {"_REVOKED", "_SUSPENDED", "_CLOSED", "_DELETED", "_DISABLED"}))
        return red;
    if (endsWithAny(upper, {"_CREATED", "_REGISTERED", "_OPENED", "_ACTIVATED"}))
        return green;
    return indigo;
}

QLineEdit* PlatformLogCommon::filterField(const QString& label, int width, const QString& key)
{
    auto* field = new QLineEdit;
    field->setObjectName(key);
    field->setPlaceholderText(label);
    field->setAccessibleName(label);
    field->setFixedWidth(width);
    field->setClearButtonEnabled(true);
    return field;
}

QWidget* PlatformLogCommon::kv(const QString& label, const QString& value)
{
    return row(label, value, nullptr);
}

QWidget* PlatformLogCommon::kvCopyable(const QString& label, const QString& value, const QString& key)
{
    QToolButton* button = copyButton(key);
    // Both texts are captured by value because the references do not last until the click. The
    // label also makes the notice, for example "Request ID copied".
    QObject::connect(button, &QToolButton::clicked, button, [value, label] { copyToClipboard(value, label + QStringLiteral(" copied")); });
    return row(label, value, button);
}

// The copy action belongs to the caller: without onCopy there is no button and copyButtonKey goes
// unused. The text area's height is fixed from the number of lines, so it has to be worked out
// after the text is set.
QWidget* PlatformLogCommon::monoBlock(const QString& label, const QString& text, const QString& key,
                                      const QString& copyButtonKey, int maxLines, std::function<void()> onCopy)
{
    BoxDecoration look;
    look.color = blockFill;
    look.border = BorderSide{AppColors::border, 1};
    look.radius = 10;
    auto* block = new CardFrame(nullptr, look);
    if (!key.isEmpty())
        block->setObjectName(key);
    auto* column = new QVBoxLayout(block);
    column->setContentsMargins(12, 8, 8, 10);
    column->setSpacing(6);

    auto* header = new QHBoxLayout;
    auto* title = new QLabel(label);
    title->setObjectName(QStringLiteral("mono_block_label"));
    title->setStyleSheet(
        QStringLiteral("color: %1; font-size: 12px; font-weight: 700;").arg(css(AppColors::secondaryText)));
    header->addWidget(title, 1);
    if (onCopy) {
        QToolButton* button = copyButton(copyButtonKey);
        // The function is moved into the connection, so onCopy must not be tested or called after
        // this.
        QObject::connect(button, &QToolButton::clicked, button, std::move(onCopy));
        header->addWidget(button);
    }
    column->addLayout(header);

    auto* area = new QPlainTextEdit;
    area->setObjectName(QStringLiteral("mono_block_text"));
    area->setReadOnly(true);
    area->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // Long lines scroll sideways instead of wrapping. This also keeps one text block equal to one
    // visible line, which the height below counts on.
    area->setLineWrapMode(QPlainTextEdit::NoWrap);
    area->setFrameShape(QFrame::NoFrame);
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    mono.setPixelSize(12);
    area->setFont(mono);
    area->setStyleSheet(QStringLiteral("QPlainTextEdit { background: transparent; color: %1; }")
                            .arg(css(AppColors::mainText)));
    area->setPlainText(text);
    // As high as the text up to the limit; longer text scrolls inside the block.
    const int lines = qBound(1, area->blockCount(), maxLines);
    // Three lines give 3 × 18 + 24 = 78 pixels. Fifty lines at the default limit of 20 count as 20
    // and give 384; an empty text still counts as one line and gives 42.
    area->setFixedHeight(qMin(lines * lineHeight + blockChrome, monoBlockHeightLimit(maxLines)));
    column->addWidget(area);
    return block;
}

}  // namespace trovel
