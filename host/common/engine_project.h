#pragma once

#include "trovel/engine/embedding.h"

#include <string>
#include <vector>

namespace trovel {

// The engine's project: where the engine finds the application under the program's folder, and
// the arguments the application's entry receives.
struct EngineProject {
    // folder is relative to the program's own folder, which the engine resolves it against.
    explicit EngineProject(const std::wstring& folder);

    std::wstring assetsPath;
    std::wstring icuDataPath;
    std::wstring aotLibraryPath;
    std::string entrypoint;
    std::vector<std::string> entrypointArguments;
    int32_t options[2] = {0, 0};
};

// The project in the engine's terms. It points into the project, which must outlive it.
class EnginePropertiesOf {
public:
    explicit EnginePropertiesOf(const EngineProject& project);

    const EngineProperties* get() const { return &m_properties; }

private:
    std::vector<const char*> m_argv;
    EngineProperties m_properties;
};

}  // namespace trovel
