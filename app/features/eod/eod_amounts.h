#pragma once

#include "core/decimal.h"
#include "core/format/amount_field_text.h"

#include <QColor>
#include <QString>

#include <optional>

namespace trovel {

// Green when the drawer matched, rose when it was short, amber when it was over.
QColor varianceColor(const Decimal& variance);

// A typed amount: the trimmed text as an exact decimal; none when it does not parse.
std::optional<Decimal> parseTypedAmount(const QString& text);

}  // namespace trovel
