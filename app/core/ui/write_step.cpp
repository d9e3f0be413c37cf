/*
 * Hands a failed reload to the shared error printer, so runWrite still returns its outcome.
 */
#include "core/ui/write_step.h"

#include "core/errors/error_hooks.h"

namespace trovel {

void printReloadFailure(const std::exception_ptr& error)
{
    printUncaughtError(error);
}

}  // namespace trovel
