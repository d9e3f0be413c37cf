#pragma once

#include <QPointer>
#include <QPushButton>

namespace trovel {

class Spinner;

// An action button that, while its request runs, is disabled and shows a small spinner in
// place of its text (it keeps its size and its text()). Disabling hands its keyboard focus on;
// the focus comes back when the request ends, unless the person has clicked or typed elsewhere
// in the window meanwhile.
class BusyButton : public QPushButton {
    Q_OBJECT
public:
    // kind is a Kind; a filled button spins in white, the others in teal.
    BusyButton(const QString& text, const char* kind, QWidget* parent = nullptr);

    void setBusy(bool busy);
    bool isBusy() const { return m_busy; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Spinner* m_spinner;
    bool m_busy = false;
    bool m_takesFocusBack = false;  // it had the focus when it went busy, and nobody moved on since
};

// Holds a button busy for its own lifetime, so the busy state ends whatever the outcome.
// A button deleted meanwhile is left alone.
class BusyScope {
public:
    explicit BusyScope(BusyButton* button);
    ~BusyScope();
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    QPointer<BusyButton> m_button;
};

}  // namespace trovel
