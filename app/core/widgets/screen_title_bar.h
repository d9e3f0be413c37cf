#pragma once

#include <QFrame>

class QHBoxLayout;
class QLabel;
class QToolButton;

namespace trovel {

class Spinner;

// The white title bar over a pushed screen: a back arrow while there is a route to go back to,
// the title, and the screen's action buttons at the right end.
class ScreenTitleBar : public QFrame {
    Q_OBJECT
public:
    explicit ScreenTitleBar(const QString& title, QWidget* parent = nullptr);

    void setTitle(const QString& title);
    // icon is a Material icon name; the button carries key as its object name.
    QToolButton* addAction(const QString& icon, const QString& tooltip, const QString& key);
    // A hidden spinner over an action, in the bar's foreground colour, shown in place of its
    // icon while the action runs.
    static Spinner* addSpinner(QToolButton* action);

protected:
    void showEvent(QShowEvent* event) override;

private:
    QToolButton* m_back;
    QLabel* m_title;
    QHBoxLayout* m_row;
};

}  // namespace trovel
