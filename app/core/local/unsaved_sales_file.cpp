/*
 * Keeps one JSON object on disk, keyed by tenant, and reads it afresh on every call, with nothing
 * cached. A write reads the object, changes one key and replaces the file, so writers to the same
 * path must take turns.
 */
#include "core/local/unsaved_sales_file.h"

#include "core/json/json.h"

#include <QFile>
#include <QSaveFile>

#include <stdexcept>

namespace trovel {

namespace {

Json unsavedSalesIn(const QString& filePath)
{
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly))
        return Json::object();
    const Json sales = Json::parse(file.readAll().toStdString(), nullptr, /*allow_exceptions=*/false);
    return sales.is_object() ? sales : Json::object();
}

}  // namespace

std::optional<QString> readUnsavedSale(const QString& filePath, const QString& tenant)
{
    const Json sales = unsavedSalesIn(filePath);
    const auto found = sales.find(toStd(tenant));
    // A value that is not a string counts as no sale; get<std::string> would throw on it.
    if (found == sales.end() || !found->is_string())
        return std::nullopt;
    return fromStd(found->get<std::string>());
}

void writeUnsavedSale(const QString& filePath, const QString& tenant, const std::optional<QString>& saleJson)
{
    Json sales = unsavedSalesIn(filePath);
    if (saleJson)
        sales[toStd(tenant)] = toStd(*saleJson);
    else
        sales.erase(toStd(tenant));
    // The last sale takes the file with it. The exists test lets clearing an absent file succeed.
    if (sales.empty()) {
        if (QFile::exists(filePath) && !QFile::remove(filePath))
            throw std::runtime_error("Local store: cannot remove " + filePath.toStdString());
        return;
    }
    QSaveFile file(filePath);
    const QByteArray bytes = toJsonBytes(sales);
    // QSaveFile replaces the target in commit, so a failed open or write leaves the earlier file.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw std::runtime_error("Local store: cannot write " + filePath.toStdString() + ": "
                                 + file.errorString().toStdString());
}

}  // namespace trovel
