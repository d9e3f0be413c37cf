#pragma once

namespace trovel {

// Starts loading, on pool threads, what the first screen and the first request need and the
// UI thread would otherwise load on its way to the first paint: the font list with the icon
// font, and the TLS backend with its default configuration. Whoever needs one of them first
// waits for it or finds it ready.
void warmStartupCaches();

}  // namespace trovel
