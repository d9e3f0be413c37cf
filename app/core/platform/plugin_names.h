#pragma once

// The names under which the hosts register the platform plug-ins and the application finds them.
// No Qt here: the Windows host includes this file too.

namespace trovel::plugin_names {

inline constexpr char connectivity[] = "trovel.connectivity";
inline constexpr char cloudCore[] = "trovel.cloud_core";
inline constexpr char secureStorage[] = "trovel.secure_storage";
inline constexpr char printing[] = "trovel.printing";
inline constexpr char share[] = "trovel.share";
inline constexpr char urlLauncher[] = "trovel.url_launcher";

}  // namespace trovel::plugin_names
