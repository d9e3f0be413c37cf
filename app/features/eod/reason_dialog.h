#pragma once

#include "core/ui/form_dialog.h"

#include <QString>

class QLineEdit;

namespace trovel {

// One line of text, such as why a closed day is reopened, filled with an earlier answer when
// given. It answers the text trimmed of blanks without any check, so it may be empty.
class ReasonDialog : public FormDialog {
    Q_OBJECT
public:
    using Result = QString;

    ReasonDialog(QWidget* parent, const QString& title, const QString& fieldLabel, const QString& filled = QString());

    QLineEdit* field() const { return m_field; }
    Result answer() const;

protected:
    QString check() override { return {}; }

private:
    QLineEdit* m_field;
};

}  // namespace trovel
