#pragma once

#include "core/widgets/search_results_look.h"

#include <QCoro/QCoroTask>

#include <QColor>
#include <QMargins>
#include <QString>
#include <QWidget>

#include <optional>

class QLabel;
class QProgressBar;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class QVBoxLayout;

namespace trovel {

// What a search screen shows under its field: a thin running bar while a search is under way,
// the last failure in a rose box, with "Retry" where a retry may help, and the result rows, or an empty state when there
// are none, nothing is loading and no failure stands (a failed search found nothing to say so).
class SearchResultsPanel : public QWidget {
    Q_OBJECT
public:
    explicit SearchResultsPanel(const SearchResultsLook& look, QWidget* parent = nullptr);

    // The parent of the rows, and the column they stand in (a closing stretch follows them).
    QWidget* rowsHolder() const { return m_rowsHolder; }
    QVBoxLayout* rowsLayout() const { return m_rows; }
    QScrollArea* listArea() const { return m_list; }
    // For a list whose empty text follows what was searched.
    void setEmptyText(const QString& text);
    void showState(bool loading, const std::optional<QString>& error, bool retryMayHelp, bool hasRows);

Q_SIGNALS:
    void retryClicked();

protected:
    // Starts a search nobody awaits, its failure going to the uncaught-error hook.
    static void startSearch(QCoro::Task<bool> search);

private:
    QProgressBar* m_progress;
    QWidget* m_errorBox;
    QLabel* m_error;
    QPushButton* m_retry;
    QStackedWidget* m_results;
    QScrollArea* m_list;
    QLabel* m_emptyText;
    QWidget* m_rowsHolder;
    QVBoxLayout* m_rows;
};

}  // namespace trovel
