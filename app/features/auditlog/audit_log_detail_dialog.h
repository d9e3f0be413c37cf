#pragma once

#include "core/ui/app_dialog.h"
#include "features/auditlog/audit_log_entry.h"

namespace trovel {

// One audit entry in full: the entity, the time, the actor and reason when there are some, and
// the record after the action as indented JSON the user can select. It changes nothing.
class AuditLogDetailDialog : public AppDialog {
    Q_OBJECT
public:
    AuditLogDetailDialog(const AuditLogEntry& entry, QWidget* parent = nullptr);
};

}  // namespace trovel
