/*
 * Opens a new console, reopens stdout and stderr on it and then resynchronises the C++ streams and
 * the engine's.
 */
#include "console.h"

#include "trovel/engine/embedding.h"

#include <windows.h>

#include <cstdio>
#include <io.h>
#include <iostream>

namespace trovel {

void createAndAttachConsole()
{
    // Fails when the process already has a console; the streams then stay as they are.
    if (!AllocConsole())
        return;
    FILE* reopened = nullptr;
    if (freopen_s(&reopened, "CONOUT$", "w", stdout) != 0)
        _dup2(_fileno(stdout), 1);
    if (freopen_s(&reopened, "CONOUT$", "w", stderr) != 0)
        _dup2(_fileno(stdout), 2);
    std::ios::sync_with_stdio(true);
    trovelResyncOutputStreams();
}

}  // namespace trovel
