#pragma once

#include <QWidget>

namespace trovel {

// An inline notice across the full width: a warning in amber, or a critical one in rose.
// It shows and does nothing else.
class AlertBanner : public QWidget {
    Q_OBJECT
public:
    AlertBanner(const QString& message, bool critical, QWidget* parent = nullptr);

    QString message() const { return m_message; }
    bool critical() const { return m_critical; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_message;
    bool m_critical;
};

}  // namespace trovel
