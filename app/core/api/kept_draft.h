#pragma once

#include "core/ids/uuid.h"

#include <QString>

#include <optional>
#include <utility>

namespace trovel {

// The draft of a write that failed, kept with the repeat key it was sent under, so that sending
// the same draft again is recognised by the server as a repeat rather than a second write. A
// changed draft gets a new key. Drop it once the write succeeded or the person gave it up.
template <class Draft>
class KeptDraft {
public:
    // The key to send `draft` under; the draft and its key are kept until dropped.
    QString keyFor(const Draft& draft)
    {
        if (!m_draft || !(*m_draft == draft)) {
            m_draft = draft;
            m_key = newUuidV4();
        }
        return m_key;
    }

    const std::optional<Draft>& kept() const { return m_draft; }

    void drop()
    {
        m_draft.reset();
        m_key.clear();
    }

private:
    std::optional<Draft> m_draft;
    QString m_key;
};

}  // namespace trovel
