// The outbox row: a row made from any sale text, and any saved row the store hands back, keep
// their keys through every status change and read back the same from their stored text; the
// sale text itself is read as a queued sale or refused, never thrown out of its reader.
#include "fuzz_input.h"

#include "core/local/local_database.h"
#include "core/local/outbox_row.h"
#include "shared/sales/sale_body.h"

#include <optional>

using namespace trovel;
using trovel::fuzz::expect;

namespace {

Json storedAndReadBack(const Json& row)
{
    return Json::parse(toJsonBytes(row).toStdString(), nullptr, /*allow_exceptions=*/false);
}

bool hasStatus(const Json& row, const char* status)
{
    return outboxRowStatus(row) == QLatin1String(status);
}

void changeEveryWay(Json row, const QString& text)
{
    markOutboxRowFailed(row, text);
    expect(hasStatus(row, LocalDatabase::statusFailed), "a failed row is FAILED");
    expect(storedAndReadBack(row) == row, "a failed row reads back the same");
    expect(retryOutboxRow(row), "a failed row can be retried");
    expect(hasStatus(row, LocalDatabase::statusPending) && row.at("last_error").is_null(),
           "a retried row is PENDING without its error");
    expect(!retryOutboxRow(row), "only a failed row is retried");
    markOutboxRowSynced(row, text);
    expect(hasStatus(row, LocalDatabase::statusSynced), "a synced row is SYNCED");
    markOutboxRowSynced(row, std::nullopt);
    expect(row.at("server_invoice_number").is_null(), "a sale synced without a number keeps none");
    expect(storedAndReadBack(row) == row, "a synced row reads back the same");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));

    const Json made = makeOutboxRow(text, text, text);
    expect(hasStatus(made, LocalDatabase::statusPending), "a new row is PENDING");
    const Json reread = storedAndReadBack(made);
    expect(reread == made, "a new row reads back the same");
    expect(fromStd(reread.at("payload_json").get<std::string>()) == text, "the sale text reads back unchanged");
    changeEveryWay(made, text);
    if (const std::optional<SaleBody> sale = readSavedSale(text)) {
        expect(!sale->tenderMethod.isEmpty(), "a saved sale names its tender method");
        expect(readSavedSale(QString::fromUtf8(toJsonBytes(sale->toJson()))) == sale, "a saved sale reads back the same");
    }

    // A saved row as the store hands it back: an object whose status is text.
    const Json saved = fuzz::replyObject(data, size);
    if (const auto status = saved.find("status"); status != saved.end() && status->is_string()) {
        Json retried = saved;
        expect(retryOutboxRow(retried) == hasStatus(saved, LocalDatabase::statusFailed),
               "a saved row is retried when it failed and only then");
        changeEveryWay(saved, text);
    }
    return 0;
}
