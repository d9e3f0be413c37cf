/*
 * Builds the paths of the engine's files from a folder name, then offers them as the plain
 * pointers the engine takes. EnginePropertiesOf copies no text, so the project's strings must stay
 * unchanged while it is in use.
 */
#include "engine_project.h"

namespace trovel {

namespace {

#if defined(_WIN32)
constexpr wchar_t separator = L'\\';
#else
constexpr wchar_t separator = L'/';
#endif

// The engine's own folder of assets inside the project folder.
constexpr wchar_t assetsFolderName[] = L"assets";

}  // namespace

// The folder data gives data/assets, data/icudtl.dat and data/app.so, with a backslash instead on
// Windows.
EngineProject::EngineProject(const std::wstring& folder)
    : assetsPath(folder + separator + assetsFolderName)
    , icuDataPath(folder + separator + L"icudtl.dat")
    , aotLibraryPath(folder + separator + L"app.so")
{
}

EnginePropertiesOf::EnginePropertiesOf(const EngineProject& project)
{
    // Filled before data() is taken below, since a later push_back could move the array.
    for (const std::string& argument : project.entrypointArguments)
        m_argv.push_back(argument.c_str());
    m_properties = EngineProperties{
        .assetsPath = project.assetsPath.c_str(),
        .icuDataPath = project.icuDataPath.c_str(),
        .aotLibraryPath = project.aotLibraryPath.c_str(),
        .entrypoint = project.entrypoint.c_str(),
        .entrypointArgc = static_cast<int>(m_argv.size()),
        .entrypointArgv = m_argv.data(),
        .options = {project.options[0], project.options[1]},
    };
}

}  // namespace trovel
