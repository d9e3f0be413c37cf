#pragma once

#include "core/decimal.h"

#include <QCoro/QCoroTask>
#include <QDate>
#include <QString>
#include <QWidget>

#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QVBoxLayout;

namespace trovel {

class FailureBox;
class TappableCard;

// The texts and keys one line form gives the shared fields.
struct StockLineFormLook {
    QString title;  // the product's name
    QString batchLabel;
    QString batchKey;
    QString manufactureLabel;
    QString manufactureKey;
    QString expiryLabel;
    QString expiryKey;
    QString unsetDateText;  // a date tile's subtitle while no date is set
    QString quantityLabel;
    QString quantityKey;
    QString priceLabel;
    QString priceKey;
    QString qualityKey;
    QString saveLabel;
    QString saveKey;
    // Two cards with these headings, or one card without heading when empty.
    QString batchCardTitle;
    QString pricingCardTitle;
    bool errorAboveCards = true;
};

// The quality statuses a received or returned line may carry, in drop-down order.
QStringList stockQualityStatuses();

// Reads a typed number: the trimmed text as an exact decimal; none when it does not parse.
std::optional<Decimal> typedNumber(const QLineEdit* field);
// The same, and none as well when the number is not above zero, or when it is below zero.
std::optional<Decimal> typedAboveZero(const QLineEdit* field);
std::optional<Decimal> typedNotBelowZero(const QLineEdit* field);

// A full-screen form for one stock line of a document: batch, manufacture and expiry dates
// (pickable from 1 January ten years back to 1 January fifteen years on, replaceable but not
// clearable), quantity, price and quality status, one error box and the save button. The form
// gives its own texts and checks; it pops with its line, or with nothing on back.
class StockLineForm : public QWidget {
    Q_OBJECT
public:
    StockLineForm(const StockLineFormLook& look, QWidget* parent = nullptr);

    QString batchText() const;
    QLineEdit* quantityField() const { return m_quantity; }
    QLineEdit* priceField() const { return m_price; }
    const std::optional<QDate>& manufactureDate() const { return m_manufacture; }
    const std::optional<QDate>& expiryDate() const { return m_expiry; }
    QString qualityStatus() const;
    const std::optional<QString>& errorText() const { return m_error; }

    // Opens the picker for the expiry date (true) or the manufacture date (false).
    QCoro::Task<> pickDate(bool expiry);

protected:
    // Puts an existing line's values into the fields.
    void fill(const QString& batch, const QString& quantity, const QString& price, std::optional<QDate> manufacture,
              std::optional<QDate> expiry, const QString& quality);
    // Adds a form's own card under the shared ones, above the save button.
    void addSection(QWidget* section);
    // Shows the failed check, keeping everything typed.
    void showError(const QString& text);
    // The form's checks; it pops itself when they pass.
    virtual void save() = 0;

private:
    void showDates();

    StockLineFormLook m_look;
    std::optional<QDate> m_manufacture;
    std::optional<QDate> m_expiry;
    std::optional<QString> m_error;

    FailureBox* m_errorBox;
    QLineEdit* m_batch;
    TappableCard* m_manufactureTile;
    TappableCard* m_expiryTile;
    QLabel* m_manufactureText;
    QLabel* m_expiryText;
    QLineEdit* m_quantity;
    QLineEdit* m_price;
    QComboBox* m_quality;
    QVBoxLayout* m_sections;
};

}  // namespace trovel
