// The A4 tax invoice of a large sale, laid out and written to PDF bytes.
// Goal: an invoice of 300 lines under 150 ms and under 300 KB.
#include "features/pos/invoice_detail.h"
#include "features/pos/invoice_pdf.h"

#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QImage>

#include <string_view>

namespace {

using namespace trovel;

// Dereferences the parse result unchecked, so it is meant only for literals that are valid
// decimals.
Decimal dec(std::string_view text) { return *Decimal::parse(text); }

// Builds the invoice in memory with the given number of lines. The totals at the top are constants
// and do not follow that number.
InvoiceDetail largeInvoice(int lines)
{
    InvoiceDetail invoice;
    invoice.id = QStringLiteral("inv-bench");
    invoice.invoiceNumber = QStringLiteral("INV/24-25/12345");
    invoice.customerName = QStringLiteral("Murugan Dairy Farm");
    // These figures agree with one another: 370350 less 3000 is 367350, 5% tax on that is
    // 18367.50, and 385717.50 rounded by -0.5 gives 385717.
    invoice.subtotal = dec("370350.00");
    invoice.discountTotal = dec("3000");
    invoice.taxableTotal = dec("367350.00");
    invoice.taxTotal = dec("18367.50");
    invoice.roundingAmount = dec("-0.5");
    invoice.grandTotal = dec("385717.00");
    invoice.paymentStatus = QStringLiteral("PAID");
    invoice.finalizedAt = QDateTime::currentDateTimeUtc();
    for (int i = 1; i <= lines; ++i) {
        InvoiceLineDetail line;
        line.productName = QStringLiteral("Cattle Feed Premium Pellets %1 kg").arg(i);
        line.sku = QStringLiteral("CF-PREM-%1").arg(i, 5, 10, QLatin1Char('0'));
        line.hsn = QStringLiteral("23099010");
        line.uomCode = QStringLiteral("BAG");
        // 2.5 at 1234.50 is 3086.25, less 10 is 3076.25. The tax of 153.81 is split into 76.91 and
        // 76.90, which brings the line to 3230.06.
        line.quantity = dec("2.5");
        line.unitPrice = dec("1234.50");
        line.discountAmount = dec("10");
        line.taxableValue = dec("3076.25");
        line.lineTotal = dec("3230.06");
        line.taxBreakdown = {{QStringLiteral("CGST"), dec("2.5"), dec("76.91")},
                             {QStringLiteral("SGST"), dec("2.5"), dec("76.90")}};
        invoice.lines.push_back(std::move(line));
    }
    // The two tenders add up to the grand total of 385717, in keeping with the PAID status.
    invoice.tenders = {{QStringLiteral("CASH"), dec("185717")}, {QStringLiteral("UPI"), dec("200000")}};
    InvoiceStoreDetail& store = invoice.store;
    store.legalName = QStringLiteral("Sri Lakshmi Agro Traders Pvt Ltd");
    store.tradeName = QStringLiteral("Lakshmi Feeds");
    store.gstin = QStringLiteral("33AABCL1234M1Z5");
    store.phone = QStringLiteral("+91 98400 12345");
    store.addressLine1 = QStringLiteral("12 Market Road");
    store.city = QStringLiteral("Erode");
    store.stateCode = QStringLiteral("TN");
    store.receiptFooter = QStringLiteral("Thank you for your business!");

    // The logo is partly transparent (alpha 200 of 255) and travels as a base64 PNG in a data URI,
    // so no image file is needed to run the benchmark.
    QImage logo(256, 256, QImage::Format_ARGB32);
    logo.fill(QColor(13, 148, 136, 200));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    logo.save(&buffer, "PNG");
    store.logoDataUri = QStringLiteral("data:image/png;base64,") + QString::fromLatin1(png.toBase64());
    return invoice;
}

void BM_InvoicePdf300Lines(benchmark::State& state)
{
    // Built once outside the loop, so the time measured is that of buildInvoicePdf and not of
    // making the invoice or encoding its logo.
    const InvoiceDetail invoice = largeInvoice(300);
    qsizetype size = 0;
    for (auto _ : state) {
        const QByteArray bytes = buildInvoicePdf(invoice);
        size = bytes.size();
        // Keeps the compiler from dropping the work, as the bytes are otherwise used only for
        // their size.
        benchmark::DoNotOptimize(bytes.constData());
    }
    // The size from the last pass, in units of 1024 bytes, to be read against the goal; nothing
    // here fails the run when it is exceeded.
    state.counters["pdf_kb"] = static_cast<double>(size) / 1024.0;
}
// Reported in milliseconds, the unit of the time goal.
BENCHMARK(BM_InvoicePdf300Lines)->Unit(benchmark::kMillisecond);

}  // namespace
