#pragma once

#include "features/procurement/grn_line_draft.h"
#include "shared/catalogue/product.h"
#include "shared/documents/stock_line_form.h"

#include <optional>

class QComboBox;
class QLineEdit;

namespace trovel {

class SwitchRow;

// One received line of a goods-received note, added or changed: the shared fields and, for loose
// or weighed feed, the gross weight with the measured tare or the bag count and tare per bag.
// The checks run in a fixed order and the first failure shows; it pops with a GRNLineDraft.
class GrnLineFormScreen : public StockLineForm {
    Q_OBJECT
public:
    GrnLineFormScreen(Product product, std::optional<GRNLineDraft> existing, QWidget* parent = nullptr);

    // The first failed check, or the line the fields make.
    std::optional<GRNLineDraft> readLine();

protected:
    void save() override;

private:
    void showWeighing();
    QString tareMethod() const;

    Product m_product;

    SwitchRow* m_captureWeight;
    QWidget* m_weighingFields;
    QLineEdit* m_grossWeight;
    QComboBox* m_tareMethod;
    QWidget* m_measuredFields;
    QWidget* m_bagFields;
    QLineEdit* m_measuredTare;
    QLineEdit* m_bagCount;
    QLineEdit* m_standardTare;
};

}  // namespace trovel
