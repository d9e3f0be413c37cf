#pragma once

#include "core/widgets/rows_in_place.h"
#include "features/docseries/document_series.h"

#include <QWidget>

#include <vector>

class QLabel;

namespace trovel {

class LoadView;

// The chosen year's "Document Series": the heading with the count, "Seed Defaults" and the add
// button, then the load of the year's series: the empty card, or one card per series. A reload of
// the same series keeps their cards in place; its failure stands above them, under the heading.
class SeriesSection : public QWidget {
    Q_OBJECT
public:
    // screen is the screen whose loads the section shows.
    SeriesSection(QWidget* screen, QWidget* parent = nullptr);

    LoadView* view() const { return m_view; }
    // Puts series in the cards; shown as the view's load decides.
    void showSeries(const std::vector<DocumentSeries>& series);
    QWidget* addButton() const { return m_add; }

Q_SIGNALS:
    void seedRequested();
    void addRequested();
    void toggleRequested(const trovel::DocumentSeries& series);

private:
    QLabel* m_count;
    QWidget* m_add;
    LoadView* m_view;
    RowsInPlace<DocumentSeries> m_cards;
};

}  // namespace trovel
