#pragma once

#include "core/platform/printing_platform.h"

namespace trovel {

// Printing through the print dialog: the user picks the printer, then every page is printed.
class DialogPrinting : public PrintingPlatform {
public:
    QFuture<void> printPdf(const QByteArray& pdf, const QString& jobName) override;
};

}  // namespace trovel
