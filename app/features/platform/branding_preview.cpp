/*
 * Draws a small mock of the login panel from raw branding texts. showBranding() is the one way in:
 * it turns the texts into a colour and a name through previewColour() and previewName(), then
 * updates the labels, the bar's palette and the badge. The badge reads the colour through a
 * pointer to the preview's own member, so both always agree.
 */
#include "features/platform/branding_preview.h"

#include "core/theme/app_colors.h"
#include "core/widgets/icon_font.h"
#include "core/widgets/styled_label.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>

namespace trovel {

namespace {

constexpr int previewBadgeSize = 64;
const QColor previewPanel = QColor::fromRgba(0xFFF1F5F9);

// A round badge in the preview colour with a white shop-front icon.
class PreviewBadge : public QWidget {
public:
    PreviewBadge(const QColor* colour, QWidget* parent) : QWidget(parent), m_colour(colour)
    {
        setFixedSize(previewBadgeSize, previewBadgeSize);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(*m_colour);
        painter.drawEllipse(rect());
        // Half of 64 is a 32 pixel icon, and (64 - 32) / 2 leaves 16 pixels on each side, which
        // centres it.
        const int icon = previewBadgeSize / 2;
        painter.drawPixmap((width() - icon) / 2, (height() - icon) / 2,
                           IconFont::icon(QStringLiteral("storefront"), Qt::white, icon).pixmap(icon, icon));
    }

private:
    // Not owned: it points at a member of the preview that holds the badge and must be valid
    // whenever the badge paints.
    const QColor* m_colour;
};

}  // namespace

QColor previewColour(const QString& typed)
{
    QString digits = typed.trimmed();
    // The first "#" goes wherever it stands, so "12#3456" reads as 123456.
    if (const qsizetype hash = digits.indexOf(QLatin1Char('#')); hash >= 0)
        digits.remove(hash, 1);
    bool hex = false;
    const uint rgb = digits.toUInt(&hex, 16);
    // toUInt takes a sign or "0x" as well; only six plain digits make a colour.
    const bool plainDigits = std::all_of(digits.cbegin(), digits.cend(), [](QChar c) {
        return c.isDigit() || (c.toLower() >= QLatin1Char('a') && c.toLower() <= QLatin1Char('f'));
    });
    // The length is taken after the "#" is gone, so "#abc" leaves three digits and falls back to
    // the default. "+12345" has six characters and parses as a number, but fails on its sign.
    if (digits.size() != 6 || !hex || !plainDigits)
        return AppColors::primary;
    // "#1E40AF" parses to 0x1E40AF and becomes 0xFF1E40AF here.
    return QColor::fromRgb(QRgb(0xFF000000U | rgb));
}

QString previewName(const QString& typed)
{
    const QString name = typed.trimmed();
    return name.isEmpty() ? QStringLiteral("Trovel") : name;
}

BrandingPreview::BrandingPreview(QWidget* parent) : QWidget(parent), m_colour(AppColors::primary)
{
    setObjectName(QStringLiteral("platform_settings_preview"));
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, previewPanel);
    setPalette(palette);

    m_badge = new PreviewBadge(&m_colour, this);
    m_name = styledLabel(QString(), 22, QFont::Bold, AppColors::mainText, this);
    m_name->setObjectName(QStringLiteral("platform_settings_preview_name"));
    m_name->setAlignment(Qt::AlignCenter);
    m_tagline = styledLabel(QString(), 12, QFont::Normal, AppColors::secondaryText, this);
    m_tagline->setObjectName(QStringLiteral("platform_settings_preview_tagline"));
    m_tagline->setAlignment(Qt::AlignCenter);
    m_bar = new QLabel(QStringLiteral("Log In"), this);
    m_bar->setObjectName(QStringLiteral("platform_settings_preview_button"));
    m_bar->setAlignment(Qt::AlignCenter);
    m_bar->setMinimumHeight(44);
    m_bar->setAutoFillBackground(true);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(10);
    column->addWidget(m_badge, 0, Qt::AlignHCenter);
    column->addWidget(m_name);
    column->addWidget(m_tagline);
    column->addSpacing(8);
    column->addWidget(m_bar);
    column->addStretch(1);
    // Starts from blank branding, so the default name and colour show and the tagline is hidden
    // before the first real call.
    showBranding(QString(), QString(), QString());
}

void BrandingPreview::showBranding(const QString& name, const QString& tagline, const QString& colour)
{
    m_colour = previewColour(colour);
    m_name->setText(previewName(name));
    m_tagline->setText(tagline.trimmed());
    // A hidden label takes no room in the column, so a blank tagline leaves no gap of its own.
    m_tagline->setVisible(!tagline.trimmed().isEmpty());
    QPalette bar = m_bar->palette();
    bar.setColor(QPalette::Window, m_colour);
    bar.setColor(QPalette::WindowText, Qt::white);
    m_bar->setPalette(bar);
    // A change of m_colour repaints nothing by itself. The labels are refreshed by their setters,
    // but the badge has to be told.
    m_badge->update();
}

}  // namespace trovel
