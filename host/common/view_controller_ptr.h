#pragma once

#include "trovel/engine/embedding.h"

#include <memory>

namespace trovel {

struct ViewControllerRelease {
    void operator()(ViewControllerHandle* controller) const { trovelViewControllerDestroy(controller); }
};

// An owned view controller: releasing it shuts the view and the engine down.
using ViewControllerPtr = std::unique_ptr<ViewControllerHandle, ViewControllerRelease>;

}  // namespace trovel
