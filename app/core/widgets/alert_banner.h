#pragma once

#include <QWidget>

class QHBoxLayout;
class QPushButton;

namespace trovel {

// An inline notice across the full width: a warning in amber, or a critical one in rose, with
// an optional text button at its right end.
class AlertBanner : public QWidget {
    Q_OBJECT
public:
    AlertBanner(const QString& message, bool critical, QWidget* parent = nullptr);

    QString message() const { return m_message; }
    bool critical() const { return m_critical; }
    // The text button at the right, in the banner's text colour; its click is the caller's.
    QPushButton* addAction(const QString& label);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_message;
    bool m_critical;
    QHBoxLayout* m_row;
};

}  // namespace trovel
