#pragma once

#include "core/ui/load_page.h"

#include <QWidget>

class QLabel;

namespace trovel {

class ErrorBox;

// A console section's failed load, centred: a refusal as its message in rose alone, a failure
// that a second try may end (see retryMayHelp) in a box with "Retry".
class ConsoleLoadFailure : public QWidget, public LoadFailureView {
    Q_OBJECT
public:
    // key names the message label; the retry box is key + "_retry".
    ConsoleLoadFailure(const QString& key, QWidget* parent = nullptr);

    void showFailure(const QString& message, bool retryMayHelp) override;

Q_SIGNALS:
    void retryClicked();

private:
    QLabel* m_message;
    ErrorBox* m_retry;
};

}  // namespace trovel
