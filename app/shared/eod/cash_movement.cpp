/*
 * Reads one cash movement from the server's JSON, refusing a record without its required fields.
 */
#include "shared/eod/cash_movement.h"

#include "core/json/json_read.h"

namespace trovel {

CashMovement CashMovement::fromJson(const Json& object)
{
    CashMovement movement;
    movement.id = requireString(object, "id");
    movement.movementType = requireString(object, "movement_type");
    movement.direction = requireString(object, "direction");
    movement.amount = requireDecimal(object, "amount");
    // May be absent, as recordCashMovement leaves out an empty reason.
    movement.reason = optionalString(object, "reason");
    requireDateTime(object, "created_at");
    return movement;
}

}  // namespace trovel
