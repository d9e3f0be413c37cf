#pragma once

#include "core/decimal.h"

#include <QString>
#include <QWidget>

#include <optional>
#include <vector>

class QButtonGroup;
class QPushButton;

namespace trovel {

class CartQuote;
class SplitTenderEditor;
class SwitchButton;
class SwitchRow;

// A split tender as the checkout reads it: the method code and the amount as typed.
struct TenderRowValue {
    QString method;
    QString amountText;
};

// How the sale is paid: one tender (Cash or Credit), or split tenders whose amounts must add up
// to the quote's total. Offline the choice is gone: the sale is paid in one cash tender.
class CartTender : public QWidget {
    Q_OBJECT
public:
    explicit CartTender(const CartQuote& quote, QWidget* parent = nullptr);

    const QString& method() const { return m_method; }
    bool splitPayment() const { return m_splitPayment; }
    std::vector<TenderRowValue> rows() const;
    // The split amounts added up; none while one of them is not a number.
    std::optional<Decimal> splitSum() const;
    std::optional<Decimal> remainingSplitAmount() const;
    bool anyCredit() const;
    // One tender, or split tenders that cover the quote's total exactly.
    bool balanced() const;

    // Back to one cash tender, as an offline sale is paid.
    void leaveForOffline();
    void redraw(bool editable);

Q_SIGNALS:
    // The cashier changed the method, the split switch or a split row.
    void changed();

private:
    void toggleSplitPayment(bool on);
    void addRow();
    void removeRow(int index);
    void leaveSplitPayment();

    const CartQuote& m_quote;
    QString m_method;
    bool m_splitPayment = false;

    QWidget* m_toggle;
    QButtonGroup* m_buttons;
    QPushButton* m_cashButton;
    QPushButton* m_creditButton;
    SwitchRow* m_splitSwitchRow;
    SwitchButton* m_splitSwitch;
    SplitTenderEditor* m_splitEditor;
};

}  // namespace trovel
