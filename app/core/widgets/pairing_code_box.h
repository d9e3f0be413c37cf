#pragma once

#include <QFrame>

class QLabel;

namespace trovel {

// The issued code in large letters with "Tap to copy" under it; green while the code is valid,
// rose once it has expired. A click anywhere on the box, or Enter or Space on it, is a tap.
class PairingCodeBox : public QFrame {
    Q_OBJECT
public:
    // The names of the box and of the code's label, and how the code's letters are set.
    struct Look {
        QString boxKey;
        QString codeKey;
        int letterSpacing = 8;
        bool monospace = false;
    };

    explicit PairingCodeBox(const Look& look, QWidget* parent = nullptr);

    void setCode(const QString& code, bool expired);

Q_SIGNALS:
    void tapped();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QLabel* m_code;
    QLabel* m_hint;
};

}  // namespace trovel
