#pragma once

#include <QColor>
#include <QIcon>
#include <QPushButton>

namespace trovel {

class Spinner;

// A filled button with an icon that, while its request runs, is disabled and shows a small
// spinner in place of the icon and a progress text ("Searching...") in place of its own.
class ReturnActionButton : public QPushButton {
    Q_OBJECT
public:
    ReturnActionButton(const QString& text, const QString& busyText, const QString& icon, const QColor& fill,
                       QWidget* parent = nullptr);

    // While busy the button stays disabled whatever setAllowed says.
    void setBusy(bool busy);
    bool isBusy() const { return m_busy; }
    // Whether the action may run when the button is not busy.
    void setAllowed(bool allowed);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void placeSpinner();

    QString m_text;
    QString m_busyText;
    QIcon m_icon;
    Spinner* m_spinner;
    bool m_busy = false;
    bool m_allowed = true;
};

}  // namespace trovel
