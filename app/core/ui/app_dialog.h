#pragma once

#include <QColor>
#include <QDialog>
#include <QList>

class QHBoxLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;

namespace trovel {

// The dialog look of the theme: white, corner radius 18, a 1-pixel border, the title (18 bold)
// over the content (14) and the buttons at the bottom right. It draws its own frame, so it
// has no window title bar; Escape closes it as a "no".
//
// Enter presses the focused button, and anywhere else the dialog's primary (filled) button. An
// Enter that ends a burst of keys typed faster than a hand types, the way a barcode scanner ends
// its code, and an Enter repeated by a held key, never reach a dialog: a code scanned while a
// dialog is up cannot confirm it.
//
// A dialog that sends its own write holds itself open while the write is in flight: Escape,
// closing its window and its dismissing buttons do nothing meanwhile, so no write lands unseen
// and none is sent twice.
class AppDialog : public QDialog {
    Q_OBJECT
public:
    AppDialog(QWidget* parent, const QString& title);

    void holdOpen(bool held);
    bool isHeldOpen() const { return m_heldOpen; }
    // Closes the dialog as a "no", unless it is held open.
    void reject() override;

    QVBoxLayout* content() const { return m_content; }
    // An icon before the title; icon is a Material icon name.
    void setTitleIcon(const QString& icon, const QColor& color);
    // Buttons line up left to right in the order they are added; kind is a Kind, and a filled
    // button is the dialog's primary one, which Enter presses.
    QPushButton* addButton(const QString& text, const char* kind);
    // Whether an Enter pressed now would reach a dialog: false while the keys of a burst are
    // still coming.
    static bool takesEnterNow();
    // A button that closes the dialog as a "no"; disabled while the dialog is held open.
    QPushButton* addDismissButton(const QString& text, const char* kind);

protected:
    // The dialog is closing as a "no": a dialog holding a draft gives it up here.
    virtual void dismissed() {}
    // A dialog whose subclass chose no field to start in opens with its first field focused.
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QList<QPushButton*> m_dismissButtons;
    bool m_heldOpen = false;
    QLabel* m_titleIcon;
    QLabel* m_title;
    QVBoxLayout* m_content;
    QHBoxLayout* m_buttons;
};

}  // namespace trovel
