#pragma once

#include <QString>
#include <QWidget>

#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class QVBoxLayout;

namespace trovel {

// One split tender: its method drop-down, its amount field as typed, and its remove button.
class TenderRow : public QWidget {
    Q_OBJECT
public:
    TenderRow(const QString& method, const QString& amountText, QWidget* parent = nullptr);

    QString method() const;
    QString amountText() const;
    QLineEdit* amountField() const { return m_amount; }
    // Names the row and its controls after its place in the list.
    void setIndex(int index);
    void setRemovable(bool removable);

Q_SIGNALS:
    void edited();
    void removeClicked();

private:
    QComboBox* m_method;
    QLineEdit* m_amount;
    QToolButton* m_remove;
};

// The split tenders: the rows, "Add Tender" under them and the remaining line under that. The
// editor owns the rows and their fields; the cart's tender decides what is added and removed.
class SplitTenderEditor : public QWidget {
    Q_OBJECT
public:
    explicit SplitTenderEditor(QWidget* parent = nullptr);

    const std::vector<TenderRow*>& rows() const { return m_rows; }
    void addRow(const QString& method, const QString& amountText);
    void removeRow(int index);
    void clearRows();
    // "" hides the line; otherwise the text in the given colour.
    void showRemaining(const QString& text, const QColor& color);

Q_SIGNALS:
    // A method or an amount changed.
    void edited();
    void addClicked();
    void removeClicked(int index);

private:
    void renumber();

    std::vector<TenderRow*> m_rows;
    QVBoxLayout* m_rowColumn;
    QPushButton* m_add;
    QLabel* m_remaining;
    QString m_remainingText;
    QColor m_remainingColor;
};

}  // namespace trovel
