#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;

namespace trovel {

// A text field with its label above it and an icon inside it, in front of the text.
class LabelledField : public QWidget {
    Q_OBJECT
public:
    // icon is a Material icon name.
    LabelledField(const QString& label, const QString& icon, QWidget* parent = nullptr);

    QLineEdit* edit() const { return m_edit; }
    // Hides what is typed behind "•".
    void setObscured(bool obscured);

private:
    QLabel* m_label;
    QLineEdit* m_edit;
};

}  // namespace trovel
