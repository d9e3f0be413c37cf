#pragma once

#include "core/ui/load_page.h"
#include "core/widgets/card_frame.h"

class QLabel;
class QPushButton;

namespace trovel {

// An inline failure notice: the text in dark rose on a light rose box, after an optional icon,
// with a "Retry" at its right where the view offers one. The text label is named
// "rose_box_text", the button "rose_box_retry".
class RoseBox : public CardFrame, public LoadFailureView {
    Q_OBJECT
public:
    enum class Retry { none, offered };

    // icon is a Material icon name, or empty for none.
    explicit RoseBox(const QString& icon, QWidget* parent = nullptr, Retry retry = Retry::none);

    void setText(const QString& text);
    QString text() const;
    // The text, with the "Retry" on offer shown only while a retry may help.
    void showFailure(const QString& message, bool retryMayHelp) override;

Q_SIGNALS:
    void retryClicked();

private:
    QLabel* m_text;
    QPushButton* m_retry = nullptr;
};

}  // namespace trovel
