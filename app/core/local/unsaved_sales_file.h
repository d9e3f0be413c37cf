#pragma once

#include <QString>

#include <optional>

namespace trovel {

// The sales an outbox could not take, one per tenant, in a small JSON file of their own beside the
// store ({tenant: saved sale text}), replaced whole or not at all: a crash leaves either the
// earlier file or the new one.

// The tenant's sale; none when there is none or the file cannot be read.
std::optional<QString> readUnsavedSale(const QString& filePath, const QString& tenant);
// Sets or (with none) removes the tenant's sale, keeping the others. Throws std::runtime_error
// when the file cannot be written.
void writeUnsavedSale(const QString& filePath, const QString& tenant, const std::optional<QString>& saleJson);

}  // namespace trovel
