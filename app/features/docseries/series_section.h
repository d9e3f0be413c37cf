#pragma once

#include "core/widgets/rows_in_place.h"
#include "features/docseries/document_series.h"

#include <QWidget>

#include <vector>

class QLabel;

namespace trovel {

class Spinner;

// The chosen year's "Document Series": the heading with the count, "Seed Defaults" and the add
// button, then a spinner until the year's series are known, the empty card, or one card per
// series. A reload of the same series keeps their cards in place.
class SeriesSection : public QWidget {
    Q_OBJECT
public:
    explicit SeriesSection(QWidget* parent = nullptr);

    // While loading, the cards on view stay; the spinner shows only when there are none.
    void showSeries(bool loading, const std::vector<DocumentSeries>& series);
    QWidget* addButton() const { return m_add; }

Q_SIGNALS:
    void seedRequested();
    void addRequested();
    void toggleRequested(const trovel::DocumentSeries& series);

private:
    QLabel* m_count;
    QWidget* m_add;
    Spinner* m_spinner;
    QWidget* m_empty;
    RowsInPlace<DocumentSeries> m_cards;
};

}  // namespace trovel
