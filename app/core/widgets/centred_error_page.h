#pragma once

#include <QString>

class QStackedWidget;

namespace trovel {

class ErrorBox;

// Adds to stack a page holding one ErrorBox named key, offering Retry, in the middle of the
// page; answers the box, whose retryClicked the view connects to its load.
ErrorBox* addCentredErrorPage(QStackedWidget* stack, const QString& key);

}  // namespace trovel
