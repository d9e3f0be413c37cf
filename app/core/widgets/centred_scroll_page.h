#pragma once

#include <QScrollArea>

namespace trovel {

// A page that holds one column in its middle, at most maxWidth wide, and scrolls up and down
// when the window is too low for it. The page itself is transparent.
class CentredScrollPage : public QScrollArea {
    Q_OBJECT
public:
    CentredScrollPage(QWidget* column, int maxWidth, QWidget* parent = nullptr);
};

}  // namespace trovel
