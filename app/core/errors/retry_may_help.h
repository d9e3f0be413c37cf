#pragma once

#include <exception>

namespace trovel {

// Whether sending the same request again may end this failure: a request that met no reply (a
// timeout included), a server fault (5xx), a reply that asks to wait (408, 429) or that the server
// marks retryable, and a reply that could not be read. Any other refusal (4xx) stands as it is,
// and a failure of another kind is not known to stand.
bool retryMayHelp(const std::exception_ptr& failure);

}  // namespace trovel
