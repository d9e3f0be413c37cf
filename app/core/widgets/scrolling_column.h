#pragma once

#include <QMargins>

class QScrollArea;
class QVBoxLayout;
class QWidget;

namespace trovel {

// A frameless scroll area over one column of widgets, laid out top-down by rows. The viewport is
// clear, so the screen's own ground shows behind the rows.
struct ScrollingColumn {
    QScrollArea* area;
    QWidget* holder;
    QVBoxLayout* rows;
};

// A spacing of -1 keeps the style's own.
ScrollingColumn makeScrollingColumn(QWidget* parent, const QMargins& margins, int spacing = -1);

}  // namespace trovel
