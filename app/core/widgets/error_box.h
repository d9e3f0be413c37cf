#pragma once

#include "core/ui/load_page.h"

#include <QWidget>

class QLabel;
class QPushButton;

namespace trovel {

// A failed load: the message verbatim in rose on a light rose box, with a "Retry" button
// when the screen offers one.
class ErrorBox : public QWidget, public LoadFailureView {
    Q_OBJECT
public:
    enum class Retry { none, offered };

    explicit ErrorBox(const QString& message, Retry retry = Retry::none, QWidget* parent = nullptr);

    void setMessage(const QString& message);
    QString message() const;
    QPushButton* retryButton() const { return m_retry; }
    // The message, with the "Retry" on offer shown only while a retry may help.
    void showFailure(const QString& message, bool retryMayHelp) override;

Q_SIGNALS:
    void retryClicked();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* m_message;
    QPushButton* m_retry = nullptr;
};

}  // namespace trovel
