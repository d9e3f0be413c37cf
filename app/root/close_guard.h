#pragma once

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>

class QWidget;

namespace trovel {

class AppServices;

// Holds back the close of the window that shows the view while a sale waits unsaved, to warn
// first (mayLeaveUnsavedSale); the window closes once the cashier goes on. It follows the view
// into whatever window the host places it in.
class CloseGuard : public QObject {
public:
    CloseGuard(AppServices& services, QWidget* view, QObject* parent);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void watchWindow();
    QCoro::Task<> askThenClose();

    AppServices& m_services;
    QPointer<QWidget> m_view;
    QPointer<QWidget> m_window;
    bool m_asking = false;
    bool m_closing = false;  // the cashier chose to close
};

}  // namespace trovel
