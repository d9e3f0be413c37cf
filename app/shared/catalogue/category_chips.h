#pragma once

#include "shared/catalogue/master_data_option.h"

#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class QLayout;
class QPushButton;

namespace trovel {

// The catalogue's row of category chips: "All" first, then one chip per category in list
// order; the chips wrap onto further rows when they do not fit in one. The chip of the selected category
// ("All" for none) shows selected. A tap on any chip, selected or not, reports its category.
// Its keys follow the prefix: "<prefix>_list" for the row, "<prefix>_all" and "<prefix>_<id>".
class CategoryChips : public QWidget {
    Q_OBJECT
public:
    using OnTap = std::function<void(std::optional<QString>)>;

    CategoryChips(const QString& keyPrefix, std::vector<MasterDataOption> categories, OnTap onTap,
                  QWidget* parent = nullptr);

    void setSelected(const std::optional<QString>& categoryId);
    // The chips in the order they stand, which is the order Tab walks them.
    std::vector<QPushButton*> buttons() const;

private:
    struct Chip {
        std::optional<QString> categoryId;
        QPushButton* button;
    };

    void addChip(const QString& label, std::optional<QString> categoryId, QLayout* row);

    QString m_keyPrefix;
    OnTap m_onTap;
    std::vector<Chip> m_chips;
    std::optional<QString> m_selected;
};

}  // namespace trovel
