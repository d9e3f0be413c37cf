#pragma once

#include "core/theme/app_colors.h"
#include "core/widgets/card_frame.h"

#include <QColor>
#include <QString>

class QLabel;
class QPushButton;

namespace trovel {

// How a failure box lays out its parts.
struct FailureLook {
    // A Material icon name before the message; none when empty.
    QString icon;
    QColor iconColor = AppColors::onErrorContainer;
    // The message centred with "Retry" under it, as on a page of its own; else the message at the
    // left with "Retry" at its right, as a notice over a list or within a form.
    bool centred = true;
};

// The look of a failure within a form or over a list: the icon (none when empty), then the message
// at the left.
FailureLook inlineFailureLook(QString icon = QStringLiteral("error_outline"));

// The one failure box: a message in dark rose on a light rose box, with "Retry" where the view
// offers one and shown only while a retry may help. It is named key; its parts are named key
// followed by "_text", "_retry" and "_icon".
class FailureBox : public CardFrame {
    Q_OBJECT
public:
    enum class Retry { none, offered };

    FailureBox(const QString& key, Retry retry, const FailureLook& look = {}, QWidget* parent = nullptr);

    void setMessage(const QString& message);
    QString message() const;
    // Null when the view offers no Retry.
    QPushButton* retryButton() const { return m_retry; }
    // The message, with the "Retry" on offer shown only while a retry may help.
    void showFailure(const QString& message, bool retryMayHelp);

Q_SIGNALS:
    void retryClicked();

private:
    QLabel* m_message;
    QPushButton* m_retry = nullptr;
};

}  // namespace trovel
