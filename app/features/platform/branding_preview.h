#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

class QLabel;

namespace trovel {

// The colour a typed primary colour previews as: trimmed, one leading "#" dropped, then exactly
// six hexadecimal digits as an opaque colour; anything else is teal.
QColor previewColour(const QString& typed);
// The application name the preview shows: the typed name trimmed, "Trovel" when that is blank.
QString previewName(const QString& typed);

// How the login screen looks with the given branding: a badge in the colour, the name, the
// tagline (left out when blank) and the login bar in the colour.
class BrandingPreview : public QWidget {
    Q_OBJECT
public:
    explicit BrandingPreview(QWidget* parent = nullptr);

    void showBranding(const QString& name, const QString& tagline, const QString& colour);
    QColor colour() const { return m_colour; }

private:
    QWidget* m_badge;
    QLabel* m_name;
    QLabel* m_tagline;
    QLabel* m_bar;
    QColor m_colour;
};

}  // namespace trovel
