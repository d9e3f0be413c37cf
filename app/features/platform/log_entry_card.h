#pragma once

#include "core/widgets/tappable_card.h"

class QLabel;

namespace trovel {

// An entry of a log list: a card that opens the entry when chosen.
class LogEntryCard : public TappableCard {
    Q_OBJECT
public:
    explicit LogEntryCard(const QString& key, BoxDecoration decoration = AppDecorations::card(),
                          QWidget* parent = nullptr);
};

// A small rounded label in bold type, as the log rows and detail headers mark an entry.
QLabel* logPill(const QString& text, const QColor& textColor, const QColor& fill);
// Plain text, wrapped, in the look the style sheet gives: the lines of log rows and pages.
QLabel* logText(const QString& text, const QString& style);

}  // namespace trovel
