/*
 * Keeps a single child in a centred column of limited width. The widget installs a private layout
 * that holds one item; Qt asks it for size hints and calls setGeometry on each resize, where the
 * column is worked out.
 */
#include "core/layout/responsive_container.h"

#include <QLayout>

#include <algorithm>
#include <utility>

namespace trovel {

namespace {

const QMargins kPadding(16, 12, 16, 0);

// Lays its one item out in a centred column of at most the given width, minus the padding.
class CentredColumnLayout : public QLayout {
public:
    CentredColumnLayout(QWidget* parent, int maxWidth) : QLayout(parent), m_maxWidth(maxWidth)
    {
        setContentsMargins(0, 0, 0, 0);
    }
    // The layout owns its item, and deleting that item does not delete the widget it wraps.
    ~CentredColumnLayout() override { delete m_item; }

    void addItem(QLayoutItem* item) override
    {
        // A second item replaces the first, as there is room for one only.
        delete m_item;
        m_item = item;
    }
    int count() const override { return m_item ? 1 : 0; }
    QLayoutItem* itemAt(int index) const override { return index == 0 ? m_item : nullptr; }
    QLayoutItem* takeAt(int index) override
    {
        if (index != 0)
            return nullptr;
        // Ownership passes to the caller; clearing the pointer keeps the destructor from deleting
        // the item again.
        return std::exchange(m_item, nullptr);
    }

    // The hints include the padding, 32 wide and 12 high, so the child still gets its own size
    // once the padding is taken off.
    QSize sizeHint() const override { return padded(m_item ? m_item->sizeHint() : QSize(0, 0)); }
    QSize minimumSize() const override { return padded(m_item ? m_item->minimumSize() : QSize(0, 0)); }
    Qt::Orientations expandingDirections() const override { return Qt::Horizontal | Qt::Vertical; }

    void setGeometry(const QRect& rect) override
    {
        QLayout::setGeometry(rect);
        if (!m_item)
            return;
        const int columnWidth = std::min(rect.width(), m_maxWidth);
        // In a width of 1600 the column is 1200 wide and starts at 200; the child then starts at
        // 216 and is 1168 wide.
        const QRect column(rect.x() + (rect.width() - columnWidth) / 2, rect.y(), columnWidth, rect.height());
        m_item->setGeometry(column.marginsRemoved(kPadding));
    }

private:
    static QSize padded(QSize size) { return size.grownBy(kPadding); }

    int m_maxWidth;
    QLayoutItem* m_item = nullptr;
};

}  // namespace

ResponsiveContainer::ResponsiveContainer(QWidget* child, QWidget* parent) : QWidget(parent), m_child(child)
{
    auto* layout = new CentredColumnLayout(this, kMaxWidth);
    layout->addWidget(child);
}

}  // namespace trovel
