#pragma once

#include "core/widgets/rows_in_place.h"
#include "features/docseries/document_series.h"

#include <QWidget>

#include <vector>

class QLabel;

namespace trovel {

class LatestLoad;
class Spinner;

// The chosen year's "Document Series": the heading with the count, "Seed Defaults" and the add
// button, then a spinner until the year's series are known, the empty card, or one card per
// series. A reload of the same series keeps their cards in place.
class SeriesSection : public QWidget {
    Q_OBJECT
public:
    explicit SeriesSection(QWidget* parent = nullptr);

    // As the latest load of the series left them: while loading, the cards on view stay and the
    // spinner shows only when there are none; the empty card only for an answered empty list.
    // A failed load is shown by the screen, in place of the whole body.
    void showSeries(const LatestLoad& load, const std::vector<DocumentSeries>& series);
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
