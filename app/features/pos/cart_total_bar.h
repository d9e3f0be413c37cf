#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

class QGridLayout;
class QLabel;

namespace trovel {

class BusyButton;

// The total with its tax line, and the checkout button beside it, or under it when the two do not
// fit side by side: the amount and the button's label are always shown whole.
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

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // Side by side when both fit in the bar's width, else the button under the texts.
    void placeParts();

    QGridLayout* m_grid;
    QWidget* m_texts;
    bool m_stacked = false;
    QLabel* m_total;
    QLabel* m_tax;
    BusyButton* m_checkout;
    QColor m_color;
};

}  // namespace trovel
