#pragma once

#include <QByteArray>

class QPrinter;

namespace trovel {

// Prints every page of the PDF on the printer, each page fitted to the printable area. Throws
// std::runtime_error when the PDF cannot be read or the printer cannot start.
void printPdfPages(const QByteArray& pdf, QPrinter& printer);

}  // namespace trovel
