#pragma once

// Shared by the resource script and the code, so plain macros.
#define TROVEL_APP_ICON 101
