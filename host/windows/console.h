#pragma once

namespace trovel {

// Opens a console of the program's own and points the standard streams, and the engine's, at it.
// Without a console the program simply has no console output.
void createAndAttachConsole();

}  // namespace trovel
