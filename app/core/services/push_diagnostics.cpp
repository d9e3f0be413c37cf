/*
 * Keeps a single failure text, each report replacing the one before, and signals every report,
 * even one that repeats the same text.
 */
#include "core/services/push_diagnostics.h"

namespace trovel {

void PushDiagnostics::report(const QString& context, const QString& error)
{
    m_lastError = context + QStringLiteral(": ") + error;
    Q_EMIT lastErrorChanged();
}

void PushDiagnostics::clear()
{
    if (!m_lastError)
        return;
    m_lastError.reset();
    Q_EMIT lastErrorChanged();
}

}  // namespace trovel
