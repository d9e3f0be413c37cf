#pragma once

#include "core/api/api_error.h"
#include "core/json/read_error.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <exception>
#include <optional>
#include <source_location>
#include <type_traits>
#include <utility>
#include <variant>

namespace trovel {

// The screen and method a write was sent from, as the console names it
// ("SupplierDetailScreen::recordPayment").
QString writeSite(const std::source_location& where);

// Prints that a write the server took answered with a body that could not be read.
void printUnreadableReply(const QString& site, const std::exception_ptr& error);

// What came of one write (see runWrite). The server took it unless it refused (an ApiError). A 2xx
// whose body cannot be read is a write taken all the same: the read failure is printed, never shown:
// red after a success reads as a failure and invites the same write again under a new key.
template <class T>
struct SentWrite {
    using Reply = std::conditional_t<std::is_void_v<T>, std::monostate, T>;

    std::optional<ApiError> refusal;
    std::optional<Reply> reply;     // taken, and its body read
    std::exception_ptr unreadable;  // taken, and its body not read

    bool taken() const { return !refusal; }
};

}  // namespace trovel
