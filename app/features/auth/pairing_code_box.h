#pragma once

#include <QFrame>

class QLabel;

namespace trovel {

// The issued code in large letters with "Tap to copy" under it; green while the code is valid,
// rose once it has expired. A click anywhere on the box, or Enter or Space on it, is a tap.
class PairingCodeBox : public QFrame {
    Q_OBJECT
public:
    explicit PairingCodeBox(QWidget* parent = nullptr);

    void setCode(const QString& code, bool expired);

Q_SIGNALS:
    void tapped();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QLabel* m_code;
    QLabel* m_hint;
};

}  // namespace trovel
