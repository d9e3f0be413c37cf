#pragma once

#include "core/widgets/tappable_card.h"
#include "features/auditlog/audit_log_entry.h"

namespace trovel {

// The line under an entry's action code: the entity type, the actor when there is one, and the
// time, joined by " · ".
QString auditLogSubtitle(const AuditLogEntry& entry);

// One entry of the audit log: a shield, the action code over its subtitle, and an arrow. A tap
// opens the entry.
class AuditLogRow : public TappableCard {
    Q_OBJECT
public:
    explicit AuditLogRow(const AuditLogEntry& entry, QWidget* parent = nullptr);
};

}  // namespace trovel
