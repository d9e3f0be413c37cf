#pragma once

#include "core/ui/draft_dialog.h"

#include <QDate>
#include <QString>

#include <optional>

class QLineEdit;
class QPushButton;

namespace trovel {

// What "Open Year" answers.
struct NewYearResult {
    QString label;  // trimmed
    QDate startDate;
    QDate endDate;

    bool operator==(const NewYearResult&) const = default;
};

// "Open New Financial Year": a label and the start and end dates, each picked from a calendar
// five years either side of this one. It checks, in order, that the label is not blank, that
// both dates are set and that the end comes after the start. It opens filled with the draft kept
// from a failed sending when given.
class NewFinancialYearDialog : public DraftDialog<NewYearResult> {
    Q_OBJECT
public:
    using Result = NewYearResult;

    explicit NewFinancialYearDialog(QWidget* parent, std::optional<NewYearResult> kept = std::nullopt);

    const std::optional<QDate>& startDate() const { return m_start; }
    const std::optional<QDate>& endDate() const { return m_end; }
    Result answer() const;

protected:
    QString check() override;

private:
    QCoro::Task<> pick(std::optional<QDate>* date, QPushButton* tile);
    static void showDate(QPushButton* tile, const QString& caption, const std::optional<QDate>& date);

    QLineEdit* m_label;
    QPushButton* m_startTile;
    QPushButton* m_endTile;
    std::optional<QDate> m_start;
    std::optional<QDate> m_end;
};

}  // namespace trovel
