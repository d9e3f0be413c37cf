#pragma once

#include <QWidget>

class QVBoxLayout;

namespace trovel {

// The frame both pairing screens share: a title bar over one centred card, at most 420 wide,
// that scrolls when the window is too low. The card opens with a round badge, a heading and a
// line of explanation; the screen adds its own controls under them.
class PairingPage : public QWidget {
    Q_OBJECT
public:
    struct Intro {
        QString title;
        QString badgeIcon;  // a Material icon name
        QColor badgeColor;
        QString heading;
        QString text;
    };

    explicit PairingPage(const Intro& intro, QWidget* parent = nullptr);

protected:
    QVBoxLayout* card() const { return m_card; }

private:
    QVBoxLayout* m_card;
};

}  // namespace trovel
