/*
 * Covers the invoice history client from request to file: how searches and ids are encoded, how
 * list and detail replies are read, and how an invoice is shared or saved as a PDF. The builders
 * at the top make complete, valid replies, and tests alter single fields to see which have
 * defaults and which cause ReadError. API tests go through a fake server that the base class sets
 * up with a logged-in client. The PDF tests skip the network: they build an invoice straight from
 * the sample reply and hand it to a recording share sheet or to folders under a temporary
 * directory.
 */
#include "core/api/api_error.h"
#include "core/json/read_error.h"
#include "core/platform/share_platform.h"
#include "features/pos/invoice_history_api.h"
#include "features/pos/invoice_pdf_actions.h"
#include "logged_in_api_test.h"
#include "recording_platforms.h"
#include "run_task.h"

#include <QDir>
#include <QFile>
#include <QPromise>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <memory>
#include <stdexcept>

using namespace trovel;
using namespace trovel::test;

// Test tables store these types in QVariant, which needs them declared as metatypes. The
// declarations have to stand outside any namespace and before the first use in addColumn() or
// QFETCH.
Q_DECLARE_METATYPE(std::function<void(trovel::Json&)>)
Q_DECLARE_METATYPE(trovel::Json)

namespace {

using Edit = std::function<void(Json&)>;

const QString historyPath = QStringLiteral("/api/v1/pos/invoices/history");

// Calling value() makes a mistyped number throw, so it cannot slip through as some other amount.
Decimal dec(const char* text)
{
    return Decimal::parse(std::string_view(text)).value();
}

// A complete list row. Money is given as text, as the reader demands; a test below shows that a
// JSON number is refused.
Json summaryRow()
{
    return {{"id", "inv-1"},           {"invoice_number", "SMF/2025-26/00001"}, {"customer_name", "Murugesan"},
            {"grand_total", "1180.00"}, {"payment_status", "PAID"},             {"finalized_at", "2025-03-01T10:15:00Z"}};
}

// The amounts fit together: 2.5 * 1580 = 3950, less the discount of 10, gives 3940. The two tax
// parts differ by 0.01, so a test can tell whether they were mixed up.
Json lineReply()
{
    return {{"product_name", "Cattle Feed 50 kg"},
            {"sku", "CF-50"},
            {"hsn", "23099010"},
            {"uom_code", "BAG"},
            {"quantity", "2.500"},
            {"unit_price", "1580.00"},
            {"discount_amount", "10"},
            {"taxable_value", "3940.00"},
            {"tax_total", "0.00"},
            {"line_total", "3940.00"},
            {"tax_breakdown",
             {{{"tax_type", "CGST"}, {"rate", "2.5"}, {"amount", "4.29"}},
              {{"tax_type", "SGST"}, {"rate", "2.5"}, {"amount", "4.28"}}}}};
}

// Every store field is filled, so the tests can null or remove one at a time. City and district
// are deliberately the same word; see the full address check.
Json storeReply()
{
    return {{"legal_name", "Sri Murugan Feeds & Agencies"},
            {"trade_name", "Sri Murugan Feeds"},
            {"gstin", "33ABCPM1234C1Z5"},
            {"fssai_license_no", "12421008000123"},
            {"phone", "+91 424 2251234"},
            {"email", "billing@example.in"},
            {"address_line1", "14, Perundurai Road"},
            {"address_line2", "Near Bus Stop"},
            {"city", "Erode"},
            {"district", "Erode"},
            {"state_code", "33"},
            {"postal_code", "638012"},
            {"receipt_header", "Welcome"},
            {"receipt_footer", "Thank you"},
            {"logo_data_uri", "data:image/png;base64,AAAA"}};
}

// The totals add up: 3931.43 taxable + 8.57 tax = 3940.00, and the rounding of -0.40 gives
// 3939.60. The tenders, 3000 in cash and 939.60 on credit, make the same sum. The time has an
// offset of +05:30, unlike the UTC time of the list row.
Json detailReply()
{
    return {{"id", "inv-1"},
            {"invoice_number", "SMF/2025-26/00001"},
            {"customer_name", "Murugesan"},
            {"subtotal", "3950.00"},
            {"discount_total", "10.00"},
            {"taxable_total", "3931.43"},
            {"tax_total", "8.57"},
            {"rounding_amount", "-0.40"},
            {"grand_total", "3939.60"},
            {"payment_status", "PARTIAL"},
            {"finalized_at", "2025-03-01T10:15:00+05:30"},
            {"lines", {lineReply()}},
            {"tenders", {{{"method", "CASH"}, {"amount", "3000"}}, {{"method", "CREDIT"}, {"amount", "939.60"}}}},
            {"store", storeReply()}};
}

// A full invoice where only the number differs, for tests that look at the file name and the
// finished PDF and not at the contents.
InvoiceDetail invoiceNumbered(const QString& number)
{
    InvoiceDetail invoice = InvoiceDetail::fromJson(detailReply());
    invoice.invoiceNumber = number;
    return invoice;
}

// Builds lookups that give fixed answers. Each lambda holds its own copy, so the result may
// outlive the arguments. The first two may answer with nothing, while the documents lookup has to
// return a string or throw.
InvoiceSaveFolders folders(std::optional<QString> downloads, std::optional<QString> external, QString documents)
{
    InvoiceSaveFolders folders;
    folders.downloads = [downloads] { return downloads; };
    folders.externalStorage = [external] { return external; };
    folders.documents = [documents] { return documents; };
    return folders;
}

}  // namespace

// The server and the logged-in client come from the base class. api() returns a temporary, so a
// task made from it must be run within the same expression, as runTask(api().list(...)) does; a
// stored task could outlive the object it was started on.
class InvoiceHistoryApiTest : public LoggedInApiTest {
    Q_OBJECT

    InvoiceHistoryApi api() { return InvoiceHistoryApi(*m_fixture->api); }

    // Queues the reply for one request only. A test can therefore call this twice with different
    // replies and be sure that each read gets its own.
    InvoiceDetail readDetail(const Json& reply)
    {
        m_server->once("GET", "/api/v1/pos/invoices/inv-1", FakeReply::ok(reply));
        return runTask(api().getDetail("inv-1"));
    }

private Q_SLOTS:
    void listSendsTheQueryAsAComponent_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("sent");
        QTest::newRow("empty") << "" << "limit=50&offset=0";
        // Leading, inner and trailing spaces all survive, and runs are not collapsed.
        QTest::newRow("spaces kept, each a plus") << "  ravi  kumar " << "q=++ravi++kumar+&limit=50&offset=0";
        // Left bare, & would start another parameter and # would cut off the rest of the query.
        QTest::newRow("reserved characters") << "SMF/25&x=1#?" << "q=SMF%2F25%26x%3D1%23%3F&limit=50&offset=0";
        // Each of the three code points takes three bytes in UTF-8, which makes nine escapes.
        QTest::newRow("tamil") << "ரவி" << "q=%E0%AE%B0%E0%AE%B5%E0%AE%BF&limit=50&offset=0";
    }
    void listSendsTheQueryAsAComponent()
    {
        QFETCH(QString, query);
        QFETCH(QString, sent);
        // An empty list is a valid answer and gives an empty result, not an error.
        m_server->on("GET", historyPath, FakeReply::ok({{"invoices", Json::array()}}));
        QVERIFY(runTask(api().list(query)).empty());
        QCOMPARE(m_server->requests().size(), 1);
        QCOMPARE(m_server->requests().first().path, historyPath);
        QCOMPARE(m_server->requests().first().query, sent);
        QCOMPARE(m_server->requests().first().header("Authorization"), "Bearer shop-access");
    }

    void listReadsRowsInOrder()
    {
        // A second row with a null customer and no finalized_at key. Both forms of absence must
        // read as an empty optional.
        Json walkIn = summaryRow();
        walkIn["id"] = "inv-2";
        walkIn["customer_name"] = nullptr;
        walkIn.erase("finalized_at");
        m_server->on("GET", historyPath, FakeReply::ok({{"invoices", {summaryRow(), walkIn}}}));
        const std::vector<InvoiceSummary> rows = runTask(api().list("x"));
        QCOMPARE(rows.size(), std::size_t(2));
        QCOMPARE(rows[0].id, "inv-1");
        QCOMPARE(rows[0].invoiceNumber, "SMF/2025-26/00001");
        QCOMPARE(rows[0].customerName, std::optional<QString>("Murugesan"));
        // The reply says "1180.00"; decimals compare by value, so the number of places does not
        // matter.
        QCOMPARE(rows[0].grandTotal, dec("1180"));
        QVERIFY(rows[0].finalizedAt);
        QCOMPARE(rows[0].finalizedAt->timeSpec(), Qt::UTC);
        QCOMPARE(rows[0].finalizedAt->toString(Qt::ISODate), "2025-03-01T10:15:00Z");
        QCOMPARE(rows[1].id, "inv-2");
        QCOMPARE(rows[1].customerName, std::nullopt);
        QCOMPARE(rows[1].finalizedAt, std::nullopt);
    }

    void badListRepliesAreReadErrors_data()
    {
        QTest::addColumn<Json>("reply");
        // Each bad reply starts from a valid row and breaks one thing, so the error can only come
        // from that change.
        Json noStatus = summaryRow();
        noStatus.erase("payment_status");
        Json numberTotal = summaryRow();
        // The right amount but as a JSON number, which is refused: amounts have to be text, so
        // that they never pass through a floating-point value.
        numberTotal["grand_total"] = 1180;
        QTest::newRow("invoices not a list") << Json{{"invoices", Json::object()}};
        // A missing list is an error and is not taken to mean that there are no invoices.
        QTest::newRow("no invoices") << Json::object();
        QTest::newRow("payment_status missing") << Json{{"invoices", {noStatus}}};
        QTest::newRow("total as number") << Json{{"invoices", {numberTotal}}};
        QTest::newRow("row not an object") << Json{{"invoices", {"inv-1"}}};
    }
    void badListRepliesAreReadErrors()
    {
        QFETCH(Json, reply);
        m_server->on("GET", historyPath, FakeReply::ok(reply));
        QVERIFY_THROWS_EXCEPTION(ReadError, runTask(api().list(QString())));
    }

    void detailReadsEveryField()
    {
        // The reply was built with a value in each field that is read, so a field mapped to the
        // wrong key shows up as a wrong value here.
        const InvoiceDetail invoice = readDetail(detailReply());
        QCOMPARE(invoice.id, "inv-1");
        QCOMPARE(invoice.invoiceNumber, "SMF/2025-26/00001");
        QCOMPARE(invoice.customerName, std::optional<QString>("Murugesan"));
        QCOMPARE(invoice.subtotal, dec("3950"));
        QCOMPARE(invoice.discountTotal, dec("10"));
        QCOMPARE(invoice.taxableTotal, dec("3931.43"));
        QCOMPARE(invoice.taxTotal, dec("8.57"));
        QCOMPARE(invoice.roundingAmount, dec("-0.4"));
        QCOMPARE(invoice.grandTotal, dec("3939.6"));
        QCOMPARE(invoice.paymentStatus, "PARTIAL");
        // An offset is a zone too: the time is held in UTC.
        QCOMPARE(invoice.finalizedAt->timeSpec(), Qt::UTC);
        // 10:15 at +05:30 is 04:45 in UTC.
        QCOMPARE(invoice.finalizedAt->toString(Qt::ISODate), "2025-03-01T04:45:00Z");

        QCOMPARE(invoice.lines.size(), std::size_t(1));
        const InvoiceLineDetail& line = invoice.lines[0];
        QCOMPARE(line.productName, "Cattle Feed 50 kg");
        QCOMPARE(line.sku, "CF-50");
        QCOMPARE(line.hsn, std::optional<QString>("23099010"));
        QCOMPARE(line.uomCode, "BAG");
        // The reply has "2.500", and plain text output drops the trailing zeros. The text is
        // compared here because comparing values would not show that.
        QCOMPARE(line.quantity.toPlainString(), "2.5");
        QCOMPARE(line.unitPrice, dec("1580"));
        QCOMPARE(line.discountAmount, dec("10"));
        QCOMPARE(line.taxableValue, dec("3940"));
        QCOMPARE(line.lineTotal, dec("3940"));
        QCOMPARE(line.taxBreakdown.size(), std::size_t(2));
        // The second entry is checked to show that the parts keep the order of the reply.
        QCOMPARE(line.taxBreakdown[1].taxType, "SGST");
        QCOMPARE(line.taxBreakdown[1].rate, dec("2.5"));
        QCOMPARE(line.taxBreakdown[1].amount, dec("4.28"));

        QCOMPARE(invoice.tenders.size(), std::size_t(2));
        QCOMPARE(invoice.tenders[1].method, "CREDIT");
        QCOMPARE(invoice.tenders[1].amount, dec("939.6"));

        const InvoiceStoreDetail& store = invoice.store;
        QCOMPARE(store.legalName, "Sri Murugan Feeds & Agencies");
        QCOMPARE(store.tradeName, std::optional<QString>("Sri Murugan Feeds"));
        QCOMPARE(store.fssaiLicenseNo, std::optional<QString>("12421008000123"));
        QCOMPARE(store.email, std::optional<QString>("billing@example.in"));
        QCOMPARE(store.receiptFooter, std::optional<QString>("Thank you"));
        QCOMPARE(store.logoDataUri, std::optional<QString>("data:image/png;base64,AAAA"));
        // The parts are joined in the order address lines, city, district, state code and postal
        // code. "Erode" appears twice because equal parts are not merged.
        QCOMPARE(store.fullAddress(), "14, Perundurai Road, Near Bus Stop, Erode, Erode, 33, 638012");
    }

    void detailDefaults()
    {
        // Some fields are removed and others set to null, since a reader might handle only one of
        // the two forms. Amounts with a default become zero, and optional texts and times become
        // empty.
        Json reply = detailReply();
        reply.erase("subtotal");
        reply["discount_total"] = nullptr;
        reply.erase("rounding_amount");
        reply.erase("store");
        reply["finalized_at"] = nullptr;
        reply["customer_name"] = nullptr;
        reply["tenders"] = Json::array();
        Json line = lineReply();
        line.erase("tax_breakdown");
        line["hsn"] = nullptr;
        line.erase("discount_amount");
        line["taxable_value"] = nullptr;
        line.erase("tax_total");
        // Json::array() states that a list is meant. The changed line replaces the one that
        // detailReply() put there.
        reply["lines"] = Json::array({line});

        const InvoiceDetail invoice = readDetail(reply);
        // A default-constructed Decimal is zero.
        QCOMPARE(invoice.subtotal, Decimal());
        QCOMPARE(invoice.discountTotal, Decimal());
        QCOMPARE(invoice.roundingAmount, Decimal());
        QCOMPARE(invoice.finalizedAt, std::nullopt);
        QCOMPARE(invoice.customerName, std::nullopt);
        QVERIFY(invoice.tenders.empty());
        QVERIFY(invoice.lines[0].taxBreakdown.empty());
        QCOMPARE(invoice.lines[0].hsn, std::nullopt);
        QCOMPARE(invoice.lines[0].discountAmount, Decimal());
        QCOMPARE(invoice.lines[0].taxableValue, Decimal());

        // No store: empty texts where the letterhead needs one, none for the rest.
        const InvoiceStoreDetail& store = invoice.store;
        // QString treats null and empty as equal here, so this accepts either.
        for (const QString& text : {store.legalName, store.addressLine1, store.city, store.stateCode}) {
            QCOMPARE(text, QString());
        }
        for (const std::optional<QString>& text :
             {store.tradeName, store.gstin, store.fssaiLicenseNo, store.phone, store.email, store.addressLine2,
              store.district, store.postalCode, store.receiptFooter, store.logoDataUri})
            QCOMPARE(text, std::nullopt);
        // With every part empty or absent, no stray separators remain.
        QCOMPARE(store.fullAddress(), QString());

        // An explicit null must behave like the missing key tested above. Other wrong types, such
        // as a list, are errors.
        reply["store"] = nullptr;
        QCOMPARE(readDetail(reply).store.legalName, QString());
    }

    void timeWithoutZoneIsLocal()
    {
        Json reply = detailReply();
        // The same clock time as in the sample but with neither Z nor an offset.
        reply["finalized_at"] = "2025-03-01T10:15:00";
        const InvoiceDetail invoice = readDetail(reply);
        QCOMPARE(invoice.finalizedAt->timeSpec(), Qt::LocalTime);
        // Only the clock time is compared, so the test gives the same result in any time zone.
        QCOMPARE(invoice.finalizedAt->time(), QTime(10, 15));
    }

    void fullAddressSkipsNoneAndEmptyParts()
    {
        InvoiceStoreDetail store;
        store.addressLine1 = "14, Perundurai Road";
        // Present but empty, which differs from having no value. Both have to be skipped without
        // leaving a doubled comma; district, which is never set at this point, covers the other
        // form.
        store.addressLine2 = QString();
        store.city = "Erode";
        store.stateCode = "33";
        store.postalCode = "638012";
        QCOMPARE(store.fullAddress(), "14, Perundurai Road, Erode, 33, 638012");
        // The second round swaps the forms: a required text is now empty and the optional postal
        // code has no value. The district must come between city and state code.
        store.addressLine1.clear();
        store.postalCode.reset();
        store.district = "Erode district";
        QCOMPARE(store.fullAddress(), "Erode, Erode district, 33");
    }

    void badDetailRepliesAreReadErrors_data()
    {
        // Each row is a function that damages one spot of a good reply. That reaches nested fields
        // without spelling out a whole reply per case.
        QTest::addColumn<Edit>("edit");
        // Lines and tenders have no default, although an empty list of tenders is accepted. Null
        // or missing is therefore an error.
        QTest::newRow("lines null") << Edit([](Json& r) { r["lines"] = nullptr; });
        QTest::newRow("lines missing") << Edit([](Json& r) { r.erase("lines"); });
        QTest::newRow("tenders missing") << Edit([](Json& r) { r.erase("tenders"); });
        // Required, in contrast to the subtotal and the discount total, which fall back to zero
        // when absent.
        QTest::newRow("taxable total missing") << Edit([](Json& r) { r.erase("taxable_total"); });
        QTest::newRow("lines an object") << Edit([](Json& r) { r["lines"] = Json::object(); });
        QTest::newRow("store a list") << Edit([](Json& r) { r["store"] = Json::array(); });
        // A number is not converted to text, even for an optional field.
        QTest::newRow("store text a number") << Edit([](Json& r) { r["store"]["phone"] = 9842012345; });
        // The receipt header is checked for its type as well, although no other test reads its
        // value.
        QTest::newRow("receipt header a number") << Edit([](Json& r) { r["store"]["receipt_header"] = 1; });
        // Digit grouping is not part of the decimal format. A default applies only when the value
        // is absent, so malformed text is an error and not zero.
        QTest::newRow("subtotal not a decimal") << Edit([](Json& r) { r["subtotal"] = "1,000.00"; });
        // Also a field with a default: the line may leave it out, but what is there must parse.
        QTest::newRow("line tax total not a decimal") << Edit([](Json& r) { r["lines"][0]["tax_total"] = "nil"; });
        QTest::newRow("tax rate missing") << Edit([](Json& r) { r["lines"][0]["tax_breakdown"][0].erase("rate"); });
        QTest::newRow("tender method missing") << Edit([](Json& r) { r["tenders"][0].erase("method"); });
        QTest::newRow("finalized_at not a time") << Edit([](Json& r) { r["finalized_at"] = "yesterday"; });
    }
    void badDetailRepliesAreReadErrors()
    {
        QFETCH(Edit, edit);
        // Built anew for each row, so edits do not add up.
        Json reply = detailReply();
        edit(reply);
        m_server->once("GET", "/api/v1/pos/invoices/inv-1", FakeReply::ok(reply));
        QVERIFY_THROWS_EXCEPTION(ReadError, runTask(api().getDetail("inv-1")));
    }

    void detailIdIsOnePathSegmentAndErrorsPassUnchanged()
    {
        // The slash, question mark and hash are escaped, which keeps the id in one path segment. A
        // bare ? would start a query, and a bare # would cut off the rest.
        m_server->on("GET", "/api/v1/pos/invoices/SMF%2F25%3Fx%231",
                     FakeReply::error(404, "NOT_FOUND", "Invoice not found"));
        try {
            runTask(api().getDetail("SMF/25?x#1"));
            // Reached only if the call wrongly succeeds. Without it, a missing exception would
            // skip the checks in the catch block and the test would still go on.
            QFAIL("no failure");
        } catch (const ApiError& error) {
            QCOMPARE(error.code(), "NOT_FOUND");
            QCOMPARE(error.message(), "Invoice not found");
        }
        // The 404 is passed on after a single request and is not retried.
        QCOMPARE(m_server->requests().size(), 1);
        // Nothing after the question mark in the id ended up in the query.
        QCOMPARE(m_server->requests().first().query, QString());
    }

    void fileNameIsOneSafeName_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("name");
        // Slashes become dashes, so the number cannot name a subfolder.
        QTest::newRow("slashes") << "INV/24-25/7" << "Invoice_INV-24-25-7.pdf";
        QTest::newRow("plain") << "SMF-00042" << "Invoice_SMF-00042.pdf";
        // Each character that Windows forbids in file names becomes one dash, on every platform.
        QTest::newRow("windows characters") << "A\\B:C*D?E\"F<G>H|I" << "Invoice_A-B-C-D-E-F-G-H-I.pdf";
        // Control characters are replaced too, including 0x7F, which lies apart from the others
        // above the printable range. It is the last character here and leaves a dash before the
        // extension.
        QTest::newRow("control characters") << QString("A\nB\tC") + QChar(0x7F) << "Invoice_A-B-C-.pdf";
        // The dots may stay, because without slashes they no longer lead out of the folder.
        QTest::newRow("parent folder") << "../../x" << "Invoice_..-..-x.pdf";
    }
    void fileNameIsOneSafeName()
    {
        QFETCH(QString, number);
        QFETCH(QString, name);
        QCOMPARE(invoicePdfFileName(number), name);
    }

    void shareHandsThePdfInMemory()
    {
        RecordingShare share;
        // The sheet answers right away, so the share can be run to its end in one step with no
        // separate close.
        share.closesAtOnce = true;
        runTask(shareInvoicePdf(share, invoiceNumbered("INV/24-25/7")));
        QCOMPARE(share.calls, 1);
        QCOMPARE(share.mimeType, "application/pdf");
        QCOMPARE(share.fileName, "Invoice_INV-24-25-7.pdf");
        // Every PDF starts with this marker, so the sheet was given the document itself and not a
        // path to it.
        QVERIFY(share.content.startsWith("%PDF-"));

        // A failure of the sheet must reach the caller. This call also goes through the
        // PlatformPlugins overload, where the one above passes the sheet directly.
        share.failWith = "Sheet broke";
        PlatformPlugins platform;
        platform.share = &share;
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, runTask(shareInvoicePdf(platform, invoiceNumbered("X"))));
        try {
            // With no share plugin the call fails with a message that can be shown to the user.
            runTask(shareInvoicePdf(PlatformPlugins{}, invoiceNumbered("X")));
            QFAIL("no failure");
        } catch (const std::runtime_error& error) {
            QCOMPARE(QString(error.what()), "No share sheet is available on this system.");
        }
    }

    void downloadTakesTheFirstFolderThatGivesOne()
    {
        QTemporaryDir root;
        // These three folders are only names at this point and do not exist yet, so a successful
        // save also shows that the target folder is created on demand.
        const QString downloads = root.filePath("Downloads");
        const QString external = root.filePath("External");
        const QString documents = root.filePath("Documents");

        // All three lookups have an answer, so the order decides: downloads first, then external
        // storage, then documents.
        InvoiceSaveFolders all = folders(downloads, external, documents);
        InvoiceDownloadResult saved = runTask(downloadInvoicePdf(invoiceNumbered("INV/24-25/7"), all));
        QCOMPARE(saved.path, QDir::toNativeSeparators(downloads + "/Invoice_INV-24-25-7.pdf"));
        // Opened by the returned path, which proves that it points to a real file and is not just
        // a well-formed name.
        QFile file(saved.path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.readAll().startsWith("%PDF-"));

        // A failing or empty lookup counts as none.
        InvoiceSaveFolders noDownloads = folders(QString(), external, documents);
        // This lookup throws where the first case had an answer. The error must be swallowed and
        // the search must move on to external storage.
        noDownloads.downloads = []() -> std::optional<QString> { throw std::runtime_error("no xdg"); };
        saved = runTask(downloadInvoicePdf(invoiceNumbered("A"), noDownloads));
        QCOMPARE(saved.path, QDir::toNativeSeparators(external + "/Invoice_A.pdf"));

        // The first lookup has no value and the second has an empty string. Both count as no
        // folder, which leaves documents.
        saved = runTask(downloadInvoicePdf(invoiceNumbered("INV/24-25/7"), folders(std::nullopt, QString(), documents)));
        QCOMPARE(saved.path, QDir::toNativeSeparators(documents + "/Invoice_INV-24-25-7.pdf"));
        QVERIFY(QFile::exists(saved.path));

        InvoiceSaveFolders none = folders(std::nullopt, std::nullopt, documents);
        // Documents is the last resort, so there is nothing left to fall back on and its error
        // reaches the caller.
        none.documents = []() -> QString { throw std::runtime_error("Documents folder unavailable"); };
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, runTask(downloadInvoicePdf(invoiceNumbered("B"), none)));
    }

    void downloadReplacesAFileAndNeverLeavesHalfOne()
    {
        QTemporaryDir root;
        const QString path = root.filePath("Invoice_A.pdf");
        {
            // The inner block closes the old file before the download starts, so its text is on
            // disk and no handle stands in the way of replacing it.
            QFile old(path);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("an older and much longer file than the new one would be, padded ......");
        }
        // The downloads folder is the temporary directory itself, so the new file gets the same
        // path as the old one.
        const InvoiceDownloadResult saved =
            runTask(downloadInvoicePdf(invoiceNumbered("A"), folders(root.path(), std::nullopt, root.path())));
        QFile file(saved.path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        QVERIFY(bytes.startsWith("%PDF-"));
        // The end marker shows that the document was written completely and that no rest of the
        // old file follows it. Trimming allows for a line end after the marker.
        QVERIFY(bytes.trimmed().endsWith("%%EOF"));

        // A folder that cannot be written fails with no path and leaves no file behind.
        const QString blocked = root.filePath("blocked");
        // The temporary QFile creates an empty file and closes it at once. Since the name is now
        // taken by a file, no folder can be made there.
        QVERIFY(QFile(blocked).open(QIODevice::WriteOnly));  // a file where the folder should be
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, runTask(downloadInvoicePdf(invoiceNumbered("A"),
                                                                                folders(blocked, std::nullopt, blocked))));
        // Exactly two files remain: the saved invoice and the blocking file. Hidden files are
        // counted as well, so a leftover temporary file would be noticed.
        QCOMPARE(QDir(root.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);
    }
};

QTEST_MAIN(InvoiceHistoryApiTest)
#include "test_invoice_history_api.moc"
