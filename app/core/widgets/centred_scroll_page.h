#pragma once

#include <QScrollArea>

namespace trovel {

// Where a centred column stands down the page: in the middle (a card alone on the page), or from
// the top (a form that grows as it is filled in).
enum class ColumnPlace { middle, top };

// A page that holds one column across its middle, at most maxWidth wide, and scrolls up and down
// when the window is too low for it. The page itself is transparent.
class CentredScrollPage : public QScrollArea {
    Q_OBJECT
public:
    CentredScrollPage(QWidget* column, int maxWidth, QWidget* parent = nullptr,
                      ColumnPlace place = ColumnPlace::middle);
};

}  // namespace trovel
