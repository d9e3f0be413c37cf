/*
 * Fills a shop's catalogue with demo records. seedCatalogue replaces the shop's categories,
 * brands, units and tax profiles, then completes the products the shop already has and appends
 * further ones, made by crossing a table of product lines with a list of pack sizes. Records refer
 * to each other by text id only, and nothing here checks those links, so an id changed in one
 * table must be changed wherever it is used. The shop's own products must be in place before the
 * call.
 */
#include "demo_data.h"

#include <array>

namespace trovel::demo {

namespace {

// What the seeded products' rows in demo_seed.cpp leave out.
struct ProductExtras {
    // Must be the id of a product already in the shop, as completeSeededProducts looks it up to
    // fill in the rest.
    const char* id;
    const char* brandId;
    const char* packSize;
    const char* weightKg;
    // An empty barcode means the product has none; see the check in completeSeededProducts.
    const char* barcode;
    QStringList aliases;
};

// The array size must follow the rows: one row too many does not compile, and one too few leaves a
// last element with null pointers.
const std::array<ProductExtras, 6> seededExtras{{
    {"prod-cattle-50", "brand-kaveri", "50", "50", "8901234500017", {"maatu theevanam", "மாட்டுத் தீவனம்"}},
    {"prod-layer-50", "brand-nandi", "50", "50", "8901234500024", {"layer mash"}},
    {"prod-fish-25", "brand-sagar", "25", "25", "8901234500031", {"meen theevanam"}},
    {"prod-cotton-cake", "brand-velan", "", "", "", {"paruthi punnakku"}},
    {"prod-mineral-1", "brand-amrit", "1", "1", "8901234500055", {}},
    {"prod-goat-25", "brand-kaveri", "25", "25", "8901234500079", {"aadu theevanam"}},
}};

// One line of the further catalogue: a product sold in several pack sizes.
struct ProductLine {
    // Makes both the id and the SKU, so it must differ from line to line: "DM" with a 50 kg pack
    // gives prod-dm-50 and DM-50.
    const char* skuPrefix;
    const char* name;
    const char* localName;
    const char* categoryId;
    const char* taxProfileId;
    const char* hsn;
    // Whole rupees, so that the prices worked out from it stay in integers.
    qint64 rupeesPerKg;
};

const std::array<ProductLine, 12> productLines{{
    {"DM", "Dairy Mix Pellets", "பால் மாட்டுத் தீவனம்", "cat-cattle", "tax-exempt", "23099010", 32},
    {"HY", "High Yield Dairy Ration", "அதிக பால் தீவனம்", "cat-cattle", "tax-exempt", "23099010", 36},
    {"CL", "Calf Starter", "கன்றுத் தீவனம்", "cat-cattle", "tax-exempt", "23099010", 44},
    {"GG", "Goat Grower Mash", "ஆட்டு வளர்ச்சித் தீவனம்", "cat-goat", "tax-exempt", "23099010", 38},
    {"SH", "Shrimp Grower Feed", "இறால் தீவனம்", "cat-aqua", "tax-gst-5", "23099031", 90},
    {"PR", "Prawn Starter Crumbs", "இறால் குஞ்சுத் தீவனம்", "cat-aqua", "tax-gst-5", "23099031", 110},
    {"RB", "Rice Bran", "அரிசித் தவிடு", "cat-grains", "tax-exempt", "23024000", 22},
    {"RG", "Ragi Husk Blend", "கேழ்வரகு உமி", "cat-grains", "tax-exempt", "23024000", 18},
    {"SS", "Sesame Oil Cake", "எள் பிண்ணாக்கு", "cat-oilcake", "tax-gst-5", "23069000", 46},
    {"CC", "Coconut Oil Cake", "தேங்காய் பிண்ணாக்கு", "cat-oilcake", "tax-gst-5", "23065000", 30},
    {"DG", "Dog Food Adult", "நாய் உணவு", "cat-pet", "tax-gst-18", "23091000", 180},
    {"KT", "Cat Food Kitten", "பூனை உணவு", "cat-pet", "tax-gst-18", "23091000", 220},
}};

const std::array<int, 4> packSizesKg{5, 10, 25, 50};
// The brands handed out in turn to the further products. brand-oldmill is left out, so none of
// them carries it.
const std::array<const char*, 5> activeBrands{"brand-kaveri", "brand-nandi", "brand-amrit", "brand-sagar",
                                              "brand-velan"};

// Only three categories have a type of their own. Any other id falls through to FEED, oil cakes
// and grains among them, and so does an empty one.
QString productTypeOf(const QString& categoryId)
{
    if (categoryId == QLatin1String("cat-supplements"))
        return QStringLiteral("SUPPLEMENT");
    if (categoryId == QLatin1String("cat-additives"))
        return QStringLiteral("ADDITIVE");
    if (categoryId == QLatin1String("cat-pet"))
        return QStringLiteral("OTHER");
    return QStringLiteral("FEED");
}

void completeSeededProducts(DemoShop& shop)
{
    // This loop covers every product in the shop, not only those with extras, so it must run
    // before addFurtherProducts adds its own.
    for (DemoProduct& product : shop.products) {
        product.defaultSaleUomId = product.defaultPurchaseUomId;
        product.baseInventoryUomId = product.defaultPurchaseUomId;
        product.productType = productTypeOf(product.categoryId);
        // Appending a zero to a whole number multiplies it by ten without parsing: a level of "20"
        // gives a target of "200". A product with no level gets no target.
        product.reorderTarget = product.reorderLevel.isEmpty() ? QString() : product.reorderLevel + QLatin1Char('0');
    }
    for (const ProductExtras& extras : seededExtras) {
        DemoProduct* product = shop.findProduct(QString::fromLatin1(extras.id));
        product->brandId = QString::fromLatin1(extras.brandId);
        product->packSize = QString::fromLatin1(extras.packSize);
        product->standardWeightKg = QString::fromLatin1(extras.weightKg);
        // Tests the first character, so an empty barcode leaves the list as it was and does not
        // add an empty text to it.
        if (*extras.barcode)
            product->barcodes = {QString::fromLatin1(extras.barcode)};
        product->aliases = extras.aliases;
    }
}

// 48 further products, so the product list has more than one page: every ninth is inactive
// and every seventh has no selling price yet.
void addFurtherProducts(DemoShop& shop)
{
    // Runs on across all lines and packs. It decides the brand, the gaps in price, the inactive
    // products and the barcode, so adding or moving a line shifts all of these for the products
    // after it.
    int number = 0;
    for (const ProductLine& line : productLines) {
        for (const int pack : packSizesKg) {
            // Packs of 5 and 10 kg count as packs, those of 25 and 50 kg as bags. The same flag
            // decides below whether a batch is required.
            const bool smallPack = pack <= 10;
            DemoProduct product;
            product.id = QStringLiteral("prod-%1-%2").arg(QString::fromLatin1(line.skuPrefix).toLower()).arg(pack);
            product.sku = QStringLiteral("%1-%2").arg(QLatin1String(line.skuPrefix)).arg(pack);
            // The names go through fromUtf8 because the local ones are Tamil; the ids and codes
            // are plain ASCII, for which fromLatin1 is enough.
            product.name = QStringLiteral("%1 %2 kg").arg(QString::fromUtf8(line.name)).arg(pack);
            product.localNameTa = QStringLiteral("%1 %2 கிலோ").arg(QString::fromUtf8(line.localName)).arg(pack);
            product.defaultPurchaseUomId = smallPack ? QStringLiteral("uom-pack") : QStringLiteral("uom-bag");
            product.defaultSaleUomId = product.defaultPurchaseUomId;
            product.baseInventoryUomId = product.defaultPurchaseUomId;
            product.uomCode = smallPack ? QStringLiteral("PACK") : QStringLiteral("BAG");
            product.taxProfileId = QString::fromLatin1(line.taxProfileId);
            product.categoryId = QString::fromLatin1(line.categoryId);
            product.brandId = QString::fromLatin1(activeBrands[number % activeBrands.size()]);
            product.hsn = QString::fromLatin1(line.hsn);
            const qint64 price = line.rupeesPerKg * pack;
            // The MRP is 5% above the price, rounded down to whole rupees. DM-5 costs 32 * 5 =
            // 160, so its MRP is 168.00; RG-5 costs 90, and 90 / 20 gives 4, so its MRP is 94.00.
            product.mrp = QStringLiteral("%1.00").arg(price + price / 20);
            // Numbers 6, 13, 20 and so on are left without a price; the first is HY-25. Their MRP
            // and floor are still set.
            if (number % 7 != 6)
                product.sellingPrice = QStringLiteral("%1.00").arg(price);
            // The floor is 10% below the price: 144.00 for a price of 160.
            product.minPriceFloor = QStringLiteral("%1.00").arg(price - price / 10);
            product.packSize = QString::number(pack);
            product.standardWeightKg = QString::number(pack);
            product.reorderLevel = QStringLiteral("10");
            product.reorderTarget = QStringLiteral("40");
            product.batchRequired = !smallPack;
            product.productType = productTypeOf(product.categoryId);
            // Numbers 8, 17, 26 and so on are inactive; the first is CL-5.
            product.active = number % 9 != 8;
            // Padding to five digits keeps the code at 13 digits: number 7 gives 8901234600007.
            // The prefix differs from that of the seeded extras, so the two sets cannot collide.
            product.barcodes = {QStringLiteral("89012346%1").arg(number, 5, 10, QLatin1Char('0'))};
            shop.products.push_back(std::move(product));
            ++number;
        }
    }
}

}  // namespace

// Assigns whole lists, so categories, brands, units and tax profiles the shop held before are
// lost, while products are kept and added to. A second call would append the further products
// again under the same ids.
void seedCatalogue(DemoShop& shop)
{
    shop.categories = {
        {"cat-cattle", "Cattle Feed", "மாட்டுத் தீவனம்"},
        {"cat-poultry", "Poultry Feed", "கோழித் தீவனம்"},
        {"cat-aqua", "Aqua Feed", "மீன் தீவனம்"},
        {"cat-goat", "Goat Feed", "ஆட்டுத் தீவனம்"},
        {"cat-oilcake", "Oil Cakes", "புண்ணாக்கு வகைகள்"},
        {"cat-grains", "Grains & Bran", ""},
        {"cat-supplements", "Supplements", ""},
        {"cat-additives", "Feed Additives", ""},
        {"cat-pet", "Pet Food", "செல்லப்பிராணி உணவு"},
        {"cat-rabbit", "Rabbit Feed", "", false},
    };
    shop.brands = {
        {"brand-kaveri", "Kaveri Feeds", "காவேரி"},
        {"brand-nandi", "Nandi Nutrition", "நந்தி"},
        {"brand-amrit", "Amrit Agro", ""},
        {"brand-sagar", "Sagar Aqua", "சாகர்"},
        {"brand-velan", "Velan Mills", "வேலன்"},
        {"brand-oldmill", "Old Mill & Co", "", false},
    };
    shop.uoms = {
        {"uom-kg", "Kilogram", "KG"},   {"uom-bag", "Bag", "BAG"},    {"uom-pack", "Pack", "PACK"},
        {"uom-can", "Can", "CAN"},       {"uom-bottle", "Bottle", "BTL"}, {"uom-litre", "Litre", "L"},
        {"uom-gram", "Gram", "G"},
    };
    // Within a state the GST rate is split into two equal halves, such as 9 and 9 for 18%; between
    // states the whole rate stands in one figure.
    shop.taxProfiles = {
        {"tax-exempt", "EXEMPT", "Exempt feed and fodder (0%)", "EXEMPT", "0", "0", "0", "0", true},
        {"tax-gst-5", "GST5-INCL", "GST 5% inclusive", "INTRA_STATE", "2.5", "2.5", "0", "0", true},
        {"tax-gst-12", "GST12-INCL", "GST 12% inclusive", "INTRA_STATE", "6", "6", "0", "0", true},
        {"tax-gst-18", "GST18-INCL", "GST 18% inclusive", "INTRA_STATE", "9", "9", "0", "0", true},
        {"tax-igst-18", "IGST18", "IGST 18% inter-state", "INTER_STATE", "0", "0", "18", "0", false},
        {"tax-gst-28-old", "GST28-OLD", "GST 28% (withdrawn)", "INTRA_STATE", "14", "14", "0", "0", true, false},
    };
    // The order matters: run after addFurtherProducts, this would turn the further products'
    // reorder target of 40 into 100, made from their level of 10.
    completeSeededProducts(shop);
    addFurtherProducts(shop);
}

}  // namespace trovel::demo
