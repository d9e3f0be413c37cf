#pragma once

#include "core/widgets/app_decorations.h"

#include <QDateTime>
#include <QWidget>

#include <optional>

class QLabel;
class QVBoxLayout;

namespace trovel {

// The common form of a log entry's read-only page: a title bar with the way back, a header with
// the entry's pill and its time to the second, a card of rows, then the text blocks 16 apart;
// the whole page scrolls.
class LogDetailPage : public QWidget {
    Q_OBJECT
public:
    LogDetailPage(const QString& key, const QString& title, QLabel* pill, const QDateTime& createdAt,
                  BoxDecoration cardLook = AppDecorations::card(), QWidget* parent = nullptr);

    // Where the rows go, in order.
    QVBoxLayout* card() const { return m_card; }
    // A row of the card (PlatformLogCommon::kv) when the entry has the value.
    void addRowIfSet(const QString& label, const std::optional<QString>& value);
    void addBlock(QWidget* block);

private:
    QVBoxLayout* m_card;
    QVBoxLayout* m_column;
};

}  // namespace trovel
