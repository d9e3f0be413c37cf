/*
 * Returns the address that the build defines as TROVEL_API_BASE_URL.
 */
#include "root/default_api_base_url.h"

namespace trovel {

QString defaultApiBaseUrl() { return QStringLiteral(TROVEL_API_BASE_URL); }

}  // namespace trovel
