#pragma once

#include <cstdint>
#include <optional>

class QWidget;

namespace trovel {

// Parts of the embedding that differ by platform.

// What the host embeds: the view's HWND on Windows, the QWidget itself elsewhere.
void* nativeWindowOf(QWidget* view);

// Offers a message of the host's top-level window to the native event filters the application
// installed; their result when one of them handled it.
std::optional<intptr_t> filterTopLevelMessage(
    void* window, uint32_t message, uintptr_t wParam, intptr_t lParam);

uint32_t monitorDpi(void* monitor);

void reopenConsoleStreams();

}  // namespace trovel
