#pragma once

namespace trovel::demo {

// SIGTERM and SIGINT end the application's event loop, so the program stops through its
// ordinary return path. Call once, after the application object exists.
void quitOnTerminationSignals();

}  // namespace trovel::demo
