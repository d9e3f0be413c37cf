/*
 * Loads the application library and resolves its entry before handing the object out, so a
 * non-null result has an entry that can be called.
 */
#include "app_library.h"

#include <QDebug>

namespace trovel {

std::unique_ptr<AppLibrary> AppLibrary::load(const QString& path, const QString& entrySymbol)
{
    std::unique_ptr<AppLibrary> library(new AppLibrary(path));
    if (!library->m_library.load()) {
        qWarning().noquote() << "Engine: cannot load the application library:"
                             << library->m_library.errorString();
        return nullptr;
    }
    // The cast checks nothing: the exported function must have exactly AppEntry's signature.
    library->m_entry =
        reinterpret_cast<AppEntry>(library->m_library.resolve(entrySymbol.toUtf8().constData()));
    if (!library->m_entry) {
        qWarning().noquote() << "Engine: the application library has no entry" << entrySymbol;
        return nullptr;
    }
    return library;
}

}  // namespace trovel
