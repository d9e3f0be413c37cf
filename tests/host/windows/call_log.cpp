/*
 * Adds a line in append mode, dropping it silently when TROVEL_STUB_LOG is unset or the file
 * cannot be opened.
 */
#include "call_log.h"

#include <cstdio>
#include <cstdlib>

namespace trovel {

void stubLog(const char* line)
{
    const char* path = std::getenv("TROVEL_STUB_LOG");
    if (!path)
        return;
    if (FILE* log = std::fopen(path, "ab")) {
        std::fprintf(log, "%s\n", line);
        std::fclose(log);
    }
}

}  // namespace trovel
