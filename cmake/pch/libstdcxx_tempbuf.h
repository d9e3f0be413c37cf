#pragma once
// libstdc++ 12's std::stable_sort calls the library's own deprecated std::get_temporary_buffer,
// and clang reports that call at every use of stable_sort. The use is the library's, so the warning
// is quieted where it stands and nowhere else: this header is included first in every compile.
#if defined(__clang__)
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wdeprecated-declarations"
#include <algorithm>
#pragma clang diagnostic pop
#endif
