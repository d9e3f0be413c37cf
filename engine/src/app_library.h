#pragma once

#include "trovel/engine/app_entry.h"

#include <QLibrary>

#include <memory>

namespace trovel {

// The application code library and its entry. It stays loaded for the life of the process:
// Qt keeps pointers into it (meta-objects, types) that would dangle after an unload.
class AppLibrary {
public:
    // Null, with the reason on the console, when the library does not load or lacks the entry.
    static std::unique_ptr<AppLibrary> load(const QString& path, const QString& entrySymbol);

    AppEntry entry() const { return m_entry; }

private:
    AppLibrary(const QString& path) : m_library(path) {}

    QLibrary m_library;
    AppEntry m_entry = nullptr;
};

}  // namespace trovel
