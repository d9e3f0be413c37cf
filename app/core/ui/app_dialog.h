#pragma once

#include <QColor>
#include <QDialog>

class QHBoxLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;

namespace trovel {

// The dialog look of the theme: white, corner radius 18, a 1-pixel border, the title (18 bold)
// over the content (14) and the buttons at the bottom right. It draws its own frame, so it
// has no window title bar; Escape closes it as a "no".
class AppDialog : public QDialog {
    Q_OBJECT
public:
    AppDialog(QWidget* parent, const QString& title);

    QVBoxLayout* content() const { return m_content; }
    // An icon before the title; icon is a Material icon name.
    void setTitleIcon(const QString& icon, const QColor& color);
    // Buttons line up left to right in the order they are added; kind is a Kind.
    QPushButton* addButton(const QString& text, const char* kind);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* m_titleIcon;
    QLabel* m_title;
    QVBoxLayout* m_content;
    QHBoxLayout* m_buttons;
};

}  // namespace trovel
