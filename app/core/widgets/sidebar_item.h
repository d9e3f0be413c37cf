#pragma once

#include <QAbstractButton>

class QHBoxLayout;

namespace trovel {

// A row of the sidebar that acts as one button: its parts are laid out in a row and let the
// clicks through. It paints only its hover and focus marks; a selected tab's fill is painted
// by the list it stands in, which has room for the fill's shadow.
class SidebarItem : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr int height = 48;
    static constexpr qreal radius = 12;

    explicit SidebarItem(const QString& text, QWidget* parent = nullptr);

    // The text as shown (the button's own text escapes its "&").
    const QString& label() const { return m_label; }

    // Adds a part to the row; stretch and alignment as for QBoxLayout.
    void addPart(QWidget* part, int stretch = 0, Qt::Alignment alignment = {});
    void addSpacing(int size);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_label;
    QHBoxLayout* m_row;
};

}  // namespace trovel
