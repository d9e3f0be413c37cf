#pragma once

#include "features/contra/contra_line_draft.h"
#include "shared/documents/stock_line_form.h"

#include <optional>

namespace trovel {

// One returned line of a contra, added or changed; it pops with a ContraLineDraft.
class ContraLineFormScreen : public StockLineForm {
    Q_OBJECT
public:
    ContraLineFormScreen(Product product, std::optional<ContraLineDraft> existing, QWidget* parent = nullptr);

    // The first failed check, or the line the fields make.
    std::optional<ContraLineDraft> readLine();

protected:
    void save() override;

private:
    Product m_product;
};

}  // namespace trovel
