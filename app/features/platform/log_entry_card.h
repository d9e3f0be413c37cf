#pragma once

#include "core/widgets/card_frame.h"

class QLabel;

namespace trovel {

// An entry of a log list: a card that opens the entry when clicked or when Enter or Space is
// pressed on it.
class LogEntryCard : public CardFrame {
    Q_OBJECT
public:
    explicit LogEntryCard(const QString& key, BoxDecoration decoration = AppDecorations::card(),
                          QWidget* parent = nullptr);

Q_SIGNALS:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};

// A small rounded label in bold type, as the log rows and detail headers mark an entry.
QLabel* logPill(const QString& text, const QColor& textColor, const QColor& fill);
// Plain text, wrapped, in the look the style sheet gives: the lines of log rows and pages.
QLabel* logText(const QString& text, const QString& style);

}  // namespace trovel
