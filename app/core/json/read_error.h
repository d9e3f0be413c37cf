#pragma once

#include <stdexcept>
#include <string>

namespace trovel {

// A reply that breaks the reading rules: a required key missing, a value of another JSON type,
// or a decimal or date text that does not parse. Deliberately not an ApiError, so no screen
// catches it. The message names the key, never the value (a value may be a token).
class ReadError : public std::runtime_error {
public:
    explicit ReadError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace trovel
