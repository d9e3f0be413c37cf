// The A5 payment receipt of a shop whose logo is as large as the store settings accept.
// Goal: under 150 ms.
#include "features/customers/payment_receipt_data.h"
#include "features/customers/receipt_pdf.h"

#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QImage>
#include <QRandomGenerator>

#include <string_view>

namespace {

using namespace trovel;

// Times building a payment receipt as a PDF when its logo is close to the size limit. The logo is
// drawn as noise, encoded as PNG and placed in the receipt once, before the loop, so each pass
// builds the document from the same data and only buildReceiptPdf is measured. The sizes of logo
// and document are reported beside the time.
constexpr qsizetype kLargestLogo = 1'100'000;

// The parse result is dereferenced unchecked, so text must be a valid decimal number, as the
// literals below are.
Decimal dec(std::string_view text) { return *Decimal::parse(text); }

QByteArray noisePng(int side)
{
    QImage noise(side, side, QImage::Format_RGB32);
    // The fixed seed gives the same picture for the same side on every run, so results can be
    // compared.
    QRandomGenerator random(7);
    for (int y = 0; y < noise.height(); ++y) {
        // Format_RGB32 stores a pixel in 32 bits, so a row can be written as quint32 values; the
        // top byte is set to 0xFF, as the format expects.
        auto* row = reinterpret_cast<quint32*>(noise.scanLine(y));
        for (int x = 0; x < noise.width(); ++x)
            row[x] = random.generate() | 0xFF000000u;
    }
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    noise.save(&buffer, "PNG");
    return png;
}

// A PNG of noise, which does not compress, just within the largest size the settings take.
QByteArray largestLogo()
{
    // Starts just above the limit and shrinks: 612 x 612 pixels at 3 bytes each are 1,123,632
    // bytes, too many, while 604 x 604 are 1,094,448, the first even side whose colours fit.
    for (int side = 612;; side -= 2) {
        QByteArray png = noisePng(side);
        if (png.size() <= kLargestLogo)
            return png;
    }
}

PaymentReceiptData receipt(const QByteArray& logo)
{
    PaymentReceiptData data;
    data.paymentId = QStringLiteral("3f2a9c1e-77aa-4bcd-9e01-123456789abc");
    data.receivedAt = QDateTime::currentDateTime();
    data.customerName = QStringLiteral("Murugesan Dairy Farm");
    data.customerCode = QStringLiteral("CUST-0001");
    data.customerPhone = QStringLiteral("+919842012345");
    data.amount = dec("12500.50");
    data.method = QStringLiteral("BANK");
    data.reference = QStringLiteral("NEFT UTR 998877665544");
    data.previousBalance = dec("20000");
    // Must agree with the amounts above, since nothing here computes it: 20000 - 12500.50 =
    // 7499.50.
    data.newBalance = dec("7499.50");
    data.receivedBy = QStringLiteral("Priya Ramesh");
    StoreProfile& store = data.store;
    store.legalName = QStringLiteral("Sri Murugan Feeds & Agencies");
    store.tradeName = QStringLiteral("Sri Murugan Feeds");
    store.phone = QStringLiteral("+91 424 2251234");
    store.addressLine1 = QStringLiteral("14, Perundurai Road");
    store.city = QStringLiteral("Erode");
    store.stateCode = QStringLiteral("33");
    store.receiptFooter = QStringLiteral("Thank you for your business!");
    // Base64 turns 3 bytes into 4 characters, so a logo of 1,100,000 bytes becomes 1,466,668
    // characters; the limit above is checked on the PNG before this growth.
    store.logoDataUri = QStringLiteral("data:image/png;base64,") + QString::fromLatin1(logo.toBase64());
    return data;
}

void BM_ReceiptPdfLargestLogo(benchmark::State& state)
{
    const QByteArray logo = largestLogo();
    const PaymentReceiptData data = receipt(logo);
    qsizetype size = 0;
    for (auto _ : state) {
        const QByteArray bytes = buildReceiptPdf(data);
        size = bytes.size();
        benchmark::DoNotOptimize(bytes.constData());
    }
    state.counters["logo_kb"] = static_cast<double>(logo.size()) / 1024.0;
    state.counters["pdf_kb"] = static_cast<double>(size) / 1024.0;
}
BENCHMARK(BM_ReceiptPdfLargestLogo)->Unit(benchmark::kMillisecond);

}  // namespace
