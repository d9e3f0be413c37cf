#pragma once

#include <string>

#if defined(STUB_ENGINE_LOG_BUILDING) || defined(TROVEL_ENGINE_BUILDING)
#define STUB_LOG_API __declspec(dllexport)
#else
#define STUB_LOG_API __declspec(dllimport)
#endif

namespace trovel {

// Appends one line to the file named by TROVEL_STUB_LOG. Each line is opened, written and closed,
// so the host's stand-ins and the driver can share the file.
extern "C" STUB_LOG_API void stubLog(const char* line);

inline void stubLog(const std::string& line)
{
    stubLog(line.c_str());
}

}  // namespace trovel
