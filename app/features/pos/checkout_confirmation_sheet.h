#pragma once

#include "core/decimal.h"
#include "core/ui/app_dialog.h"
#include "features/pos/cart_tender.h"
#include "shared/sales/cart_model.h"
#include "shared/sales/quote_result.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <optional>
#include <vector>

class QWidget;

namespace trovel {

// What the confirmation sheet shows, taken from the cart panel when the sheet opens.
struct CheckoutSummary {
    CartLines lines;
    std::optional<QuoteResult> quote;  // only a quote that prices these lines
    std::optional<Decimal> estimatedOfflineTotal;
    bool offline = false;
    bool splitPayment = false;
    std::vector<TenderRowValue> tenderRows;
    QString tenderMethod;
    std::optional<QString> customerName;
};

// Texts of the sheet, worked out from the summary.
QString confirmQuantityText(const Decimal& quantity);  // "Qty 1,000", "Qty 2.5"
QString confirmLineTotalText(const CheckoutSummary& summary, const QString& productId);
QString confirmGrandTotalText(const CheckoutSummary& summary);
QString confirmPaymentText(const CheckoutSummary& summary);

// The checkout's bottom sheet, as a modal dialog at the foot of the window: the lines, the
// totals, the payment and the customer, then "Cancel" and "Confirm Sale". The cashier drags its
// top edge to make it between 40% and 92% of the window's height; it opens at 70%.
class CheckoutConfirmationSheet : public AppDialog {
    Q_OBJECT
public:
    // A "Cancel" closes it with this code; "Confirm Sale" accepts, anything else rejects.
    static constexpr int cancelled = 2;

    CheckoutConfirmationSheet(QWidget* parent, const CheckoutSummary& summary);

    // The height range and the opening height within the window it belongs to.
    int minimumSheetHeight() const;
    int maximumSheetHeight() const;
    // Sets the height within the range, keeping the sheet's foot on the window's foot.
    void setSheetHeight(int height);

protected:
    void showEvent(QShowEvent* event) override;

private:
    int windowHeight() const;
    void placeAtFoot(int height);
};

// Opens the sheet: true when confirmed, false when cancelled, none when dismissed otherwise.
QCoro::Task<std::optional<bool>> showCheckoutConfirmationSheet(QWidget* parent, CheckoutSummary summary);

}  // namespace trovel
