#pragma once

#include "core/ui/draft_dialog.h"

#include <QString>

#include <optional>

class QLineEdit;

namespace trovel {

// What the name dialog answers: the trimmed name, never empty, and the trimmed local name, or
// none when it was left blank.
struct NameAnswer {
    QString name;
    std::optional<QString> localName;
    bool operator==(const NameAnswer&) const = default;
};

// The dialog that adds or renames a category or brand. It is in edit mode when it is given the
// entry's names, and opens refilled with the draft of a change that failed. The confirming
// button does nothing while the name is blank.
class MasterDataNameDialog : public DraftDialog<NameAnswer> {
    Q_OBJECT
public:
    using Result = NameAnswer;

    // fieldKey names the "Name" field; the local name field and the button take it with
    // "_local" and "_submit". kept is the draft of a sending that failed; entry the names being edited.
    MasterDataNameDialog(QWidget* parent, const QString& fieldKey, const QString& title, std::optional<NameAnswer> kept,
                         std::optional<NameAnswer> entry = std::nullopt);

    Result answer() const;

protected:
    QString check() override;
    void accept() override;
    void showEvent(QShowEvent* event) override;

private:
    QLineEdit* m_name;
    QLineEdit* m_localName;
};

}  // namespace trovel
