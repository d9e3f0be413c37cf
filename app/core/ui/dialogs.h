#pragma once

#include <QColor>
#include <QCoro/QCoroTask>
#include <QString>

class QDialog;
class QWidget;

namespace trovel {

// Opens dialog with open() (no nested event loop) and answers its result code once it has
// closed; the dialog is deleted afterwards. A dialog destroyed while open answers Rejected.
QCoro::Task<int> showDialog(QDialog* dialog);

// A question with a "Cancel" button (no) and a confirming button in confirmColor (yes), whose
// object name is confirmKey. Escape answers no. A titleIcon (a Material icon name) stands before
// the title in confirmColor.
QCoro::Task<bool> confirm(QWidget* parent, QString title, QString message, QString confirmLabel,
                          QColor confirmColor, QString cancelLabel = QStringLiteral("Cancel"),
                          QString confirmKey = QStringLiteral("confirm_ok"), QString titleIcon = QString());

}  // namespace trovel
