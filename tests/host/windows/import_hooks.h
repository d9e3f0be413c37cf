#pragma once

namespace trovel {

// Replaces some of the host program's imports with recording versions, so the test sees calls
// whose effect Wine does not show: the title bar attribute and the console calls.
// TROVEL_STUB_CONSOLE chooses how the console calls answer: "parent" (a console to attach to),
// "debugger" (none to attach to, a debugger present, a console can be made) or unset (as Wine).
void hookHostImports();

}  // namespace trovel
