/*
 * Builds the JSON of a sales dashboard for tests. overviewSample assembles the whole object and
 * calls periodSales for its three periods, so these share one shape. Each call returns a fresh
 * value, so a change in one test does not reach another. Money amounts and the sold quantity are
 * strings, while counts are numbers.
 */
#pragma once

#include "core/json/json.h"

namespace trovel::test {

// One period of sales as the server writes it.
inline Json periodSales(int invoices, const char* net, Json tenders = Json::array())
{
    // The one amount fills both gross and net sales, which agrees with the zero discount and tax.
    // Without tenders, by_tender is an empty array, not a missing key.
    return {{"invoice_count", invoices}, {"gross_sales", net},   {"discount_total", "0.00"},
            {"tax_total", "0.00"},       {"net_sales", net},     {"by_tender", std::move(tenders)}};
}

// A whole overview with one of everything; tests change what they look at.
inline Json overviewSample()
{
    // Includes edge cases on purpose-built rows: a tender with a zero total, a trend date with a
    // time and one without, a zero credit limit, and an invoice with a null customer and no
    // finalized_at. Some figures agree and should stay so when edited: stock is 3 + 2 + 1 = 6, and
    // the only receivable equals the 5000.00 total. The 30-day tenders add up to 400.00, not to
    // the net sales of 48000.00.
    return {
        {"today", periodSales(3, "1500.00", Json::array({{{"method", "CASH"}, {"total", "1500.00"}}}))},
        {"yesterday", periodSales(2, "1200.00")},
        {"last_30_days", periodSales(40, "48000.00",
                                     Json::array({{{"method", "CASH"}, {"total", "300.00"}},
                                                  {{"method", "CARD"}, {"total", "0.00"}},
                                                  {{"method", "UPI"}, {"total", "100.00"}}}))},
        {"sales_trend", Json::array({{{"date", "2026-12-13"}, {"invoice_count", 1}, {"net_sales", "1000.00"}},
                                     {{"date", "2026-12-14T00:00:00"}, {"invoice_count", 2}, {"net_sales", "250.00"}}})},
        {"top_products", Json::array({{{"product_id", "p-1"}, {"sku", "FEED-50"}, {"name", "Cattle feed 50 kg"},
                                       {"qty_sold", "12.5"}, {"revenue", "9000.00"}}})},
        {"stock_health", {{"total_products", 6}, {"in_stock", 3}, {"low_stock", 2}, {"out_of_stock", 1},
                          {"total_stock_value", "125000.00"}}},
        {"receivables", Json::array({{{"customer_id", "c-1"}, {"name", "Murugan Dairy"}, {"balance", "5000.00"},
                                      {"credit_limit", "0.00"}}})},
        {"total_receivables", "5000.00"},
        {"payables", Json::array({{{"supplier_id", "s-1"}, {"name", "Salem Feeds"}, {"payable", "2400.00"}}})},
        {"total_payables", "2400.00"},
        {"recent_invoices", Json::array({{{"invoice_number", "INV-0042"}, {"customer_name", "Murugan Dairy"},
                                          {"grand_total", "1180.00"}, {"payment_status", "PAID"},
                                          {"finalized_at", "2026-12-14T10:15:00Z"}},
                                         {{"invoice_number", "INV-0043"}, {"customer_name", nullptr},
                                          {"grand_total", "60.00"}, {"payment_status", "PENDING"}}})},
    };
}

}  // namespace trovel::test
