#pragma once

#include "core/ui/draft_dialog.h"

#include <QString>

class QLineEdit;

namespace trovel {

// One line of text, such as why a closed day is reopened, refilled with the text of a request
// that failed. It answers the text trimmed of blanks without any check, so it may be empty.
class ReasonDialog : public DraftDialog<QString> {
    Q_OBJECT
public:
    using Result = QString;

    ReasonDialog(QWidget* parent, const QString& title, const QString& fieldLabel, std::optional<QString> kept);

    QLineEdit* field() const { return m_field; }
    Result answer() const;

protected:
    QString check() override { return {}; }

private:
    QLineEdit* m_field;
};

}  // namespace trovel
