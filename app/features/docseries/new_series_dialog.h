#pragma once

#include "core/ui/draft_dialog.h"

#include <QString>

#include <cstdint>

class QComboBox;
class QLineEdit;

namespace trovel {

// What "Add" answers.
struct NewSeriesResult {
    QString documentType;
    QString prefix;  // trimmed
    std::int64_t startingNumber = 1;
    std::int64_t padding = 5;

    bool operator==(const NewSeriesResult&) const = default;
};

// "Add Document Series": a document type, a prefix, the first number and the digits it is
// padded to. It checks, in order, that the prefix is not blank, that the starting number is a
// whole number of at least 1 and that the padding is a whole number from 1 to 10. It opens filled
// with the draft kept from a failed sending when given.
class NewSeriesDialog : public DraftDialog<NewSeriesResult> {
    Q_OBJECT
public:
    using Result = NewSeriesResult;

    explicit NewSeriesDialog(QWidget* parent, std::optional<NewSeriesResult> kept = std::nullopt);

    Result answer() const;

protected:
    QString check() override;

private:
    QComboBox* m_type;
    QLineEdit* m_prefix;
    QLineEdit* m_start;
    QLineEdit* m_padding;
};

}  // namespace trovel
