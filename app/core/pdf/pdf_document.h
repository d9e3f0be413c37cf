#pragma once

#include "core/pdf/pdf_block.h"

#include <QByteArray>

#include <functional>
#include <memory>
#include <vector>

namespace trovel::pdf {

struct PdfPageSetup {
    float width = 595.28f;  // A4 portrait
    float height = 841.89f;
    PdfInsets margins;
};

// What a page's header or footer is built from.
struct PdfPageInfo {
    int number = 1;  // from 1
    int count = 1;
};

// Builds the header or footer of one page; nothing for an empty slot.
using PdfPageSlot = std::function<PdfBlockPtr(const PdfPageInfo&)>;

// Where a block of the flow sits: the space above it (dropped at the top of a page) and its
// indents from the margins.
struct PdfFlowPlacement {
    float spaceBefore = 0;
    float indentLeft = 0;
    float indentRight = 0;

    PdfFlowPlacement(float space = 0, float left = 0, float right = 0)  // NOLINT(google-explicit-constructor)
        : spaceBefore(space), indentLeft(left), indentRight(right)
    {
    }
};

// A flowing multi-page document. Blocks are laid out one below the other and each stays whole:
// one that does not fit in what is left of a page starts the next. A breakable block (a table)
// that is taller than a whole page is broken between its pieces. Header and footer are built
// per page, knowing the page number and the page count.
class PdfDocument {
public:
    explicit PdfDocument(PdfPageSetup setup);
    ~PdfDocument();

    void setHeader(PdfPageSlot header) { m_header = std::move(header); }
    void setFooter(PdfPageSlot footer) { m_footer = std::move(footer); }
    void add(PdfBlockPtr block, PdfFlowPlacement placement = {});

    // Lays out the pages and writes them as the bytes of a PDF file.
    QByteArray toPdf();
    // Pages of the last toPdf.
    int pageCount() const { return static_cast<int>(m_pages.size()); }

private:
    struct Item {
        PdfBlockPtr block;
        PdfFlowPlacement placement;
    };
    struct Placed {
        Item* item;
        float y;
        float height;
        int first = 0;  // pieces of a breakable block, when it was broken
        int last = -1;
        bool overflows = false;
    };
    struct Page {
        PdfBlockPtr header;
        PdfBlockPtr footer;
        float headerHeight = 0;
        float footerHeight = 0;
        float bodyTop = 0;
        float bodyBottom = 0;
        std::vector<Placed> placed;
    };

    float slotWidth() const;
    Page makePage(int number, int count) const;
    void paginate(int count);
    void flowBreakable(Item& item, PdfBreakable& block, float width, int count);

    PdfPageSetup m_setup;
    PdfPageSlot m_header;
    PdfPageSlot m_footer;
    std::vector<Item> m_items;
    std::vector<Page> m_pages;
    float m_cursor = 0;
    bool m_pageEmpty = true;
};

}  // namespace trovel::pdf
