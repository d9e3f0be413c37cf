/*
 * Flows blocks down numbered pages and writes them out as a PDF. toPdf runs paginate until the
 * page count agrees with the one given to headers and footers, then paints page by page. While
 * paginating, m_cursor and m_pageEmpty describe the last page in m_pages: where the next block
 * goes and whether anything is on it yet. Placed entries point into m_items, so the items must not
 * change between layout and painting.
 */
#include "core/pdf/pdf_document.h"

#include "core/pdf/pdf_canvas.h"

#include <algorithm>

namespace trovel::pdf {

namespace {

// The page count feeds the footers, whose height could change the count again; a few rounds
// settle it.
constexpr int kCountRounds = 4;

}  // namespace

PdfDocument::PdfDocument(PdfPageSetup setup) : m_setup(setup) {}

PdfDocument::~PdfDocument() = default;

void PdfDocument::add(PdfBlockPtr block, PdfFlowPlacement placement)
{
    // A null block is ignored, so layout and painting can dereference items freely.
    if (block)
        m_items.push_back({std::move(block), placement});
}

float PdfDocument::slotWidth() const { return std::max(0.0f, m_setup.width - m_setup.margins.horizontal()); }

// Builds the header and footer for this page number, so the body can differ in height from page to
// page. With height 842, margins of 40, a header of 30 and a footer of 20, the body runs from 70
// to 782.
PdfDocument::Page PdfDocument::makePage(int number, int count) const
{
    Page page;
    const PdfPageInfo info{number, count};
    if (m_header)
        page.header = m_header(info);
    if (m_footer)
        page.footer = m_footer(info);
    page.headerHeight = page.header ? page.header->heightFor(slotWidth()) : 0;
    page.footerHeight = page.footer ? page.footer->heightFor(slotWidth()) : 0;
    page.bodyTop = m_setup.margins.top + page.headerHeight;
    page.bodyBottom = m_setup.height - m_setup.margins.bottom - page.footerHeight;
    return page;
}

void PdfDocument::paginate(int count)
{
    // Each round starts again from nothing, as a new count may change the heights.
    m_pages.clear();
    auto openPage = [&] {
        m_pages.push_back(makePage(static_cast<int>(m_pages.size()) + 1, count));
        m_cursor = m_pages.back().bodyTop;
        m_pageEmpty = true;
    };
    openPage();
    for (Item& item : m_items) {
        const float width
            = std::max(0.0f, slotWidth() - item.placement.indentLeft - item.placement.indentRight);
        // A breakable block without pieces is placed like a plain one.
        if (auto* breakable = dynamic_cast<PdfBreakable*>(item.block.get());
            breakable && breakable->pieceCount() > 0) {
            flowBreakable(item, *breakable, width, count);
            continue;
        }
        const float height = item.block->heightFor(width);
        // The space before a block is dropped at the top of a page.
        float y = m_pageEmpty ? m_cursor : m_cursor + item.placement.spaceBefore;
        // On an empty page a new one would bring no more room, only a blank page before a block
        // that is too tall.
        if (!m_pageEmpty && y + height > m_pages.back().bodyBottom + kFitTolerance) {
            openPage();
            y = m_cursor;
        }
        // Checked again because the page may have changed; a block still too tall is placed anyway
        // and clipped when painted.
        const bool overflows = y + height > m_pages.back().bodyBottom + kFitTolerance;
        // A `last` of -1 marks a block painted whole with paint, not in parts.
        m_pages.back().placed.push_back({&item, y, height, 0, -1, overflows});
        m_cursor = y + height;
        m_pageEmpty = false;
    }
}

// Tries the rest of the current page, then a fresh page, and splits the block only if neither
// holds it whole. Leaves the cursor below the last part for the next item.
void PdfDocument::flowBreakable(Item& item, PdfBreakable& block, float width, int count)
{
    const int pieces = block.pieceCount();
    const float overhead = block.partOverhead(width);
    float total = overhead;
    for (int i = 0; i < pieces; ++i)
        total += block.pieceHeight(width, i);

    auto openPage = [&](Page page) {
        m_pages.push_back(std::move(page));
        m_cursor = m_pages.back().bodyTop;
        m_pageEmpty = true;
    };
    auto nextPage = [&] { return makePage(static_cast<int>(m_pages.size()) + 1, count); };

    float y = m_pageEmpty ? m_cursor : m_cursor + item.placement.spaceBefore;
    if (y + total <= m_pages.back().bodyBottom + kFitTolerance) {
        m_pages.back().placed.push_back({&item, y, total, 0, pieces, false});
        m_cursor = y + total;
        m_pageEmpty = false;
        return;
    }
    // Whole on the next page when it fits there; broken only when no page can hold it.
    if (!m_pageEmpty) {
        // Built before it is adopted, since its header and footer decide its room. If the block
        // does not fit, this page is discarded and splitting starts on the current one.
        Page next = nextPage();
        if (total <= next.bodyBottom - next.bodyTop + kFitTolerance) {
            openPage(std::move(next));
            m_pages.back().placed.push_back({&item, m_cursor, total, 0, pieces, false});
            m_cursor += total;
            m_pageEmpty = false;
            return;
        }
    }
    int first = 0;
    while (first < pieces) {
        // Each part pays the overhead again. With 100 points of room, an overhead of 20 and five
        // pieces of 30, a part holds two pieces (80, as a third makes 110), giving parts 0 to 2, 2
        // to 4 and 4 to 5.
        const float room = m_pages.back().bodyBottom - y;
        float used = overhead;
        int last = first;
        while (last < pieces && used + block.pieceHeight(width, last) <= room + kFitTolerance)
            used += block.pieceHeight(width, last++);
        bool overflows = false;
        if (last == first) {
            // Not even one piece fits below the earlier content, so the same piece is tried again
            // on a fresh page. On an empty page it is taken regardless, or the loop would never
            // advance.
            if (!m_pageEmpty) {
                openPage(nextPage());
                y = m_cursor;
                continue;
            }
            used += block.pieceHeight(width, last++);  // a piece taller than a page: cut off
            overflows = true;
        }
        m_pages.back().placed.push_back({&item, y, used, first, last, overflows});
        m_cursor = y + used;
        m_pageEmpty = false;
        first = last;
        // A page is opened only while pieces remain, so no blank one follows the last part.
        if (first < pieces) {
            openPage(nextPage());
            y = m_cursor;
        }
    }
}

QByteArray PdfDocument::toPdf()
{
    int count = 1;
    // A document of five pages is laid out with a count of 1, found to have 5, laid out again with
    // 5 and then accepted.
    for (int round = 0; round < kCountRounds; ++round) {
        paginate(count);
        if (pageCount() == count)
            break;
        count = pageCount();
    }
    if (pageCount() != count) {
        // Still unsettled: keep the last layout and give every slot the true count.
        for (std::size_t i = 0; i < m_pages.size(); ++i) {
            Page rebuilt = makePage(static_cast<int>(i) + 1, pageCount());
            m_pages[i].header = std::move(rebuilt.header);
            m_pages[i].footer = std::move(rebuilt.footer);
        }
    }

    PdfCanvas canvas;
    const PdfInsets& margins = m_setup.margins;
    for (Page& page : m_pages) {
        canvas.addPage(m_setup.width, m_setup.height);
        if (page.header)
            page.header->paint(canvas, {margins.left, margins.top, slotWidth(), page.headerHeight});
        for (const Placed& placed : page.placed) {
            const PdfFlowPlacement& where = placed.item->placement;
            const PdfRect rect{margins.left + where.indentLeft, placed.y,
                               std::max(0.0f, slotWidth() - where.indentLeft - where.indentRight), placed.height};
            // Keeps content that is too tall out of the footer and bottom margin; the clip spans
            // the whole body, not just the indented block.
            if (placed.overflows)
                canvas.pushClip({margins.left, page.bodyTop, slotWidth(), page.bodyBottom - page.bodyTop}, 0);
            // Only flowBreakable stores a `last` of zero or more, and its items passed the
            // dynamic_cast in paginate, so the static_cast holds.
            if (placed.last >= 0)
                static_cast<PdfBreakable*>(placed.item->block.get())
                    ->paintPart(canvas, rect, placed.first, placed.last);
            else
                placed.item->block->paint(canvas, rect);
            if (placed.overflows)
                canvas.popClip();
        }
        // The body ends where the footer starts, which puts the footer's lower edge on the bottom
        // margin.
        if (page.footer)
            page.footer->paint(canvas, {margins.left, page.bodyBottom, slotWidth(), page.footerHeight});
    }
    return canvas.save();
}

}  // namespace trovel::pdf
