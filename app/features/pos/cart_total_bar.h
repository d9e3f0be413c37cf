#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

class QLabel;

namespace trovel {

class BusyButton;

// The total with its tax line, and the checkout button beside it.
class CartTotalBar : public QWidget {
    Q_OBJECT
public:
    explicit CartTotalBar(QWidget* parent = nullptr);

    BusyButton* checkoutButton() const { return m_checkout; }
    // An empty tax text hides the tax line.
    void showTotal(const QString& total, const QString& tax);
    void showCheckout(const QString& label, const QColor& color, bool busy, bool enabled);

Q_SIGNALS:
    void checkoutClicked();

private:
    QLabel* m_total;
    QLabel* m_tax;
    BusyButton* m_checkout;
    QColor m_color;
};

}  // namespace trovel
