#pragma once

#include "core/theme/app_colors.h"

#include <QWidget>

class QLabel;
class QLineEdit;

namespace trovel {

// A text field with its label above it and an icon inside it, in front of the text.
class LabelledField : public QWidget {
    Q_OBJECT
public:
    // icon is a Material icon name, drawn in iconColor (grey by default).
    LabelledField(const QString& label, const QString& icon, QWidget* parent = nullptr,
                  const QColor& iconColor = AppColors::secondaryText);

    QLineEdit* edit() const { return m_edit; }
    // Hides what is typed behind "•".
    void setObscured(bool obscured);

private:
    QLabel* m_label;
    QLineEdit* m_edit;
};

}  // namespace trovel
