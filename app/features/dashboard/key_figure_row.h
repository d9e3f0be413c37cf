#pragma once

#include "features/dashboard/home_figures.h"

#include <QWidget>

#include <array>

class QHBoxLayout;
class QLabel;
class QScrollArea;

namespace trovel {

class CardFrame;
class IconTile;

// The home's three key figures: sharing the row from 600 pixels, below that a sideways strip
// of 270-pixel cards.
class KeyFigureRow : public QWidget {
    Q_OBJECT
public:
    explicit KeyFigureRow(QWidget* parent = nullptr);

    void setFigures(const std::array<KeyFigure, 3>& figures);
    bool scrollsSideways() const { return m_strip; }

    static constexpr int stripFrom = 600;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Card {
        CardFrame* frame;
        QLabel* title;
        IconTile* badge;
        IconTile* alertBadge;
        QLabel* value;
        QLabel* caption;
        QLabel* captionIcon;
    };

    void arrange(bool strip);

    QScrollArea* m_area;
    QHBoxLayout* m_row;
    std::array<Card, 3> m_cards{};
    bool m_strip = false;
};

}  // namespace trovel
