#pragma once

#include <QStringList>

namespace trovel {

// The tenant plan codes the console sets, apart from the subscription plan catalogue.
inline QStringList tenantPlanCodes()
{
    return {QStringLiteral("TRIAL"), QStringLiteral("BASIC"), QStringLiteral("PRO")};
}

}  // namespace trovel
