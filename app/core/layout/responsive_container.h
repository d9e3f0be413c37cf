#pragma once

#include <QWidget>

namespace trovel {

// Holds one child centred in a column at most 1200 logical pixels wide, padded 16 left, 12 top,
// 16 right and nothing below; the padding lies inside the column. The child fills the rest.
class ResponsiveContainer : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMaxWidth = 1200;

    explicit ResponsiveContainer(QWidget* child, QWidget* parent = nullptr);

    QWidget* child() const { return m_child; }

private:
    QWidget* m_child;
};

}  // namespace trovel
