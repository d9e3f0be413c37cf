#pragma once

#include "core/decimal.h"

#include <QString>

#include <optional>

namespace trovel {

struct InvoiceLineForReturn;

// What a typed quantity to return means for its line.
struct ReturnQuantity {
    enum class Kind {
        none,         // blank or zero: the line does not come back
        valid,        // above zero and within what may still be returned
        notANumber,   // letters, a comma, an exponent or anything but digits with one point
        negative,
        overEligible  // more than may still be returned
    };

    Kind kind = Kind::none;
    Decimal quantity;  // set for valid and overEligible

    // A plain decimal typed by hand, trimmed: an optional sign, digits with at most one point.
    // Exponents are refused, so "1e999" never counts as a quantity.
    static ReturnQuantity read(const QString& typed, const InvoiceLineForReturn& line);

    // Above zero, whether or not it is within what may be returned: what lets the post start.
    bool isPositive() const { return kind == Kind::valid || kind == Kind::overEligible; }
    // The message for a quantity that stops the post, after the product name; none when it is
    // fine to send or to leave out.
    std::optional<QString> problem(const InvoiceLineForReturn& line) const;
};

}  // namespace trovel
