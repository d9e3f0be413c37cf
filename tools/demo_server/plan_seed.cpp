/*
 * Builds the starting catalogue of four plans, the last of them inactive and so closed to new
 * subscribers.
 */
#include "platform_billing_data.h"

namespace trovel::demo {

std::vector<DemoPlan> seededPlans()
{
    return {{"plan-trial", "TRIAL", "Trial", "0", 0},
            {"plan-basic", "BASIC", "Basic", "999", 7},
            {"plan-pro", "PRO", "Pro", "2499.50", 10},
            {"plan-legacy", "LEGACY", "Legacy Counter", "499", 7, false}};
}

}  // namespace trovel::demo
