#pragma once

#include <string>
#include <vector>

namespace trovel {

// The program's arguments after its name, as UTF-8, in order.
std::vector<std::string> commandLineArguments();

// UTF-8 of a wide string; empty for a missing string and for one that is not valid UTF-16.
std::string utf8FromUtf16(const wchar_t* text);

}  // namespace trovel
