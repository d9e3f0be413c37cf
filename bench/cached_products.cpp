/*
 * Generates a large product list from small word tables and a pseudo-random generator with a fixed
 * seed. The loop index gives each row its id, sku, active flag and whether it has a Tamil name,
 * while the generator picks the words and the weight. Its state is local to the call, so nothing
 * carries over to the next one.
 */
#include "cached_products.h"

#include <QString>

#include <array>
#include <cstdint>
#include <string>

namespace trovel::bench {

namespace {

constexpr int productCount = 100000;

}  // namespace

std::vector<Json> cachedProducts()
{
    const std::array<const char*, 8> brands = {"Godrej", "suguna", "Amul", "venky's", "Kapila", "sakthi", "Anmol", "nutri"};
    const std::array<const char*, 8> kinds = {"Cattle Feed",      "poultry mash",    "Goat Pellets",   "fish feed",
                                              "Calf Starter",     "mineral mixture", "Cotton Seed Cake", "groundnut cake"};
    const std::array<const char*, 5> tamil = {"மாட்டுத் தீவனம்", "கோழித் தீவனம்", "ஆட்டுத் தீவனம்", "தவிடு", "புண்ணாக்கு"};
    std::uint32_t random = 12345;
    const auto next = [&random] {
        // Unsigned overflow wraps, which this kind of generator relies on. The shift drops the low
        // eight bits, whose short cycles would show in the small remainders taken below.
        random = random * 1103515245u + 12345u;
        return random >> 8;
    };
    std::vector<Json> rows;
    rows.reserve(productCount);
    for (int i = 0; i < productCount; ++i) {
        const std::string number = QStringLiteral("%1").arg(i, 6, 10, QLatin1Char('0')).toStdString();
        // Weights run from 5kg to 50kg in steps of 5, and the number at the end keeps every name
        // unique.
        const std::string name = std::string(brands[next() % brands.size()]) + " " + kinds[next() % kinds.size()] + " "
                                 + std::to_string(5 * (1 + next() % 10)) + "kg " + number;
        // Only rows with a Tamil name draw an extra random value, so changing that condition also
        // changes the names of later rows.
        rows.push_back({{"id", "prod-" + number},
                        {"sku", "FEED-" + number},
                        {"name", name},
                        {"local_name_ta", i % 3 == 0 ? Json(tamil[next() % tamil.size()]) : Json()},
                        {"mrp", "1250.5"},
                        {"selling_price", "1199"},
                        {"batch_required", 0},
                        {"loose_sale_allowed", 1},
                        {"active", i % 10 == 9 ? 0 : 1}});
    }
    return rows;
}

}  // namespace trovel::bench
