#pragma once

#include <QByteArray>
#include <QFuture>
#include <QString>

namespace trovel {

// Prints documents on the user's printers.
class PrintingPlatform {
public:
    virtual ~PrintingPlatform() = default;
    // Asks the user for a printer and prints the PDF there; finishes when printed or cancelled.
    virtual QFuture<void> printPdf(const QByteArray& pdf, const QString& jobName) = 0;
};

}  // namespace trovel
