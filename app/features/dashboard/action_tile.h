#pragma once

#include <QColor>
#include <QPushButton>

namespace trovel {

// One tile of the home grids: a gradient badge with a white icon, the title (up to two lines)
// and, unless compact, a one-line subtitle, all painted. A button, so the keyboard reaches it
// and Enter or Space presses it.
class ActionTile : public QPushButton {
    Q_OBJECT
public:
    ActionTile(const QString& title, const QString& subtitle, const QString& icon, const QColor& from,
               const QColor& to, QWidget* parent = nullptr);

    const QString& title() const { return m_title; }
    const QString& subtitle() const { return m_subtitle; }
    void setSubtitle(const QString& subtitle);
    bool compact() const { return m_compact; }
    void setCompact(bool compact);
    // The texts as painted at the current size: the title's lines joined by "\n", then the
    // subtitle's line (none when compact).
    QString shownTitle() const;
    QString shownSubtitle() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QRectF textArea() const;
    void describe();

    QString m_title;
    QString m_subtitle;
    QString m_icon;
    QColor m_from;
    QColor m_to;
    bool m_compact = false;
    bool m_hovered = false;
};

}  // namespace trovel
