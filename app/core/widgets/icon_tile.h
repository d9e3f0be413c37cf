#pragma once

#include <QColor>
#include <QWidget>

namespace trovel {

// A Material glyph centred on a rounded tile (no tile when its colour is transparent).
class IconTile : public QWidget {
    Q_OBJECT
public:
    IconTile(QString icon, QColor iconColor, int iconSize, int tileSize, QColor tileColor = Qt::transparent,
             qreal radius = 0, QWidget* parent = nullptr);

    const QString& icon() const { return m_icon; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_icon;
    QColor m_iconColor;
    int m_iconSize;
    QColor m_tileColor;
    qreal m_radius;
};

}  // namespace trovel
