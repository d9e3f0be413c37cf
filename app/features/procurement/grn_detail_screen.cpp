/*
 * Fetches one goods-received note by its id and lays it out as a scrolling page. The constructor
 * builds the fixed frame, a title bar above a LoadView, and starts load() itself. When a note
 * arrives, load() stores it in m_detail, retitles the bar and swaps in a new page from
 * buildContent(), which reads that stored copy. Retrying runs the same load() again, so a later
 * success replaces the whole page and not single labels.
 */
#include "features/procurement/grn_detail_screen.h"

#include "core/api/api_client.h"
#include "core/async/detach.h"
#include "core/format/date_format.h"
#include "core/format/number_format.h"
#include "core/services/app_services.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_theme.h"
#include "core/ui/load_view.h"
#include "core/widgets/card_frame.h"
#include "core/widgets/screen_title_bar.h"
#include "core/widgets/styled_label.h"
#include "features/procurement/procurement_api.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace trovel {

namespace {

// Number and supplier always get a row; the posting time, supplier document, vehicle and net
// weight get one only when the note has them, so a missing fact leaves no gap or empty label.
QWidget* grnHeaderCard(const GRNDetail& grn, QWidget* parent)
{
    auto* card = new CardFrame(parent);
    card->setObjectName(QStringLiteral("grn_detail_header"));
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(18, 16, 18, 16);
    column->setSpacing(6);
    // Appends to the end of the column, so the order of the calls is the order on screen. The key
    // becomes the label's object name.
    const auto fact = [&](const QString& text, const char* key) {
        QLabel* label = styledLabel(text, 14, QFont::Normal, AppColors::mainText, card);
        label->setObjectName(QLatin1String(key));
        column->addWidget(label);
    };
    QLabel* number = styledLabel(grn.grnNumber, 18, QFont::Bold, AppColors::mainText, card);
    number->setObjectName(QStringLiteral("grn_detail_number"));
    column->addWidget(number);
    if (grn.postedAt) {
        QLabel* posted = styledLabel(formatDateTime(*grn.postedAt), 13, QFont::Normal, AppColors::secondaryText, card);
        posted->setObjectName(QStringLiteral("grn_detail_posted_at"));
        column->addWidget(posted);
    }
    fact(QStringLiteral("Supplier: ") + grn.supplierName, "grn_detail_supplier");
    if (grn.supplierDocumentNo)
        fact(QStringLiteral("Supplier doc: ") + *grn.supplierDocumentNo, "grn_detail_supplier_doc");
    if (grn.vehicleNo)
        fact(QStringLiteral("Vehicle: ") + *grn.vehicleNo, "grn_detail_vehicle");
    // The weight is fixed to two decimals, unlike the line quantities below, which are shown in
    // plain form.
    if (grn.netWeightKg)
        fact(QStringLiteral("Net weight: ") + grn.netWeightKg->toFixed(2) + QStringLiteral(" kg"),
             "grn_detail_net_weight");
    return card;
}

// The batch code is part of the card's object name, while the labels inside carry the same names
// on every card. To find one line's label, find its card first.
QWidget* grnLineCard(const GRNLineDetail& line, QWidget* parent)
{
    auto* card = new CardFrame(parent);
    card->setObjectName(QStringLiteral("grn_detail_line_") + line.batchCode);
    QLabel* name = styledLabel(line.productName, 15, QFont::Bold, AppColors::mainText, card);
    name->setObjectName(QStringLiteral("grn_detail_line_name"));
    // With batch B7, quantity 10 and unit code BAG this reads "Batch B7 · 10 BAG × ", then the
    // unit cost, another dot and the quality status.
    QLabel* facts = styledLabel(QStringLiteral("Batch ") + line.batchCode + QStringLiteral(" · ") +
                                    line.receivedQty.toPlainString() + u' ' + line.uomCode + QStringLiteral(" × ") +
                                    money(line.unitCost) + QStringLiteral(" · ") + line.qualityStatus,
                                13, QFont::Normal, AppColors::secondaryText, card);
    facts->setObjectName(QStringLiteral("grn_detail_line_facts"));
    QLabel* value = styledLabel(money(line.value()), 15, QFont::Bold, AppColors::primary, card);
    value->setObjectName(QStringLiteral("grn_detail_line_value"));
    // The amount stays on one line; the texts beside it have the stretch and take the remaining
    // width.
    value->setWordWrap(false);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(4);
    texts->addWidget(name);
    texts->addWidget(facts);
    auto* row = new QHBoxLayout(card);
    row->setContentsMargins(16, 12, 16, 12);
    row->setSpacing(12);
    row->addLayout(texts, 1);
    row->addWidget(value, 0, Qt::AlignVCenter);
    return card;
}

}  // namespace

GrnDetailScreen::GrnDetailScreen(AppServices& services, QString grnId, QWidget* parent)
    : QWidget(parent), m_services(services), m_grnId(std::move(grnId))
{
    AppTheme::fillBackground(this);
    m_titleBar = new ScreenTitleBar(QStringLiteral("GRN"), this);

    // This holder stays for the life of the view while the page inside it is replaced.
    // m_contentPlace is kept so that load() can reach its layout.
    auto* content = new QWidget;
    m_contentPlace = new QVBoxLayout(content);
    m_contentPlace->setContentsMargins(0, 0, 0, 0);
    LoadViewParts parts;
    parts.failureKey = QStringLiteral("grn_detail_error");
    parts.content = content;
    m_view = new LoadView(this, parts, this);
    // A refusal is final (opening the note again loads again); a reply that cannot be read may
    // read on a second try.
    m_view->onRetry([this] { return load(); });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_titleBar);
    layout->addWidget(m_view, 1);
    // Started last because load() uses m_view, m_titleBar and m_contentPlace, which must all be
    // set by then.
    detach(load());
}

// Loading and error state are kept by the LoadView alone; the screen has no copies that could
// disagree with it.
bool GrnDetailScreen::isLoading() const
{
    return m_view->isLoading();
}

const std::optional<QString>& GrnDetailScreen::errorText() const
{
    return m_view->errorText();
}

QCoro::Task<> GrnDetailScreen::load()
{
    // The GRNHistoryApi temporary lives until the end of this whole co_await expression. Moving
    // the getDetail() call into a statement of its own would destroy the object before the request
    // is awaited.
    co_await m_view->load(GRNHistoryApi(m_services.apiClient()).getDetail(m_grnId), [this](GRNDetail detail) {
        // Stored before anything else, since the title and buildContent() both read m_detail.
        m_detail = std::move(detail);
        m_titleBar->setTitle(m_detail->grnNumber);
        // Null on the first load, where delete does nothing. On later loads this also removes the
        // old page from the layout, so two pages never stand under each other.
        delete m_content;
        m_content = buildContent();
        m_contentPlace->addWidget(m_content);
        // A child created after its parent became visible starts hidden, so it is shown
        // explicitly.
        m_content->show();
    });
}

// Needs m_detail to be set, as it is dereferenced without a check; load() calls it only after
// storing the note. The caller places the returned widget and keeps the pointer for the next
// replacement.
QWidget* GrnDetailScreen::buildContent()
{
    const GRNDetail& grn = *m_detail;
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("grn_detail_content"));
    scroll->setFrameShape(QFrame::NoFrame);
    // Makes the column follow the width of the viewport. Without it the column would keep its own
    // width, and with the horizontal bar off the part beyond the edge could not be reached by a
    // scroll bar.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* column = new QWidget(scroll);
    column->setAutoFillBackground(false);
    auto* blocks = new QVBoxLayout(column);
    blocks->setContentsMargins(16, 16, 16, 24);
    blocks->setSpacing(12);
    blocks->addWidget(grnHeaderCard(grn, column));
    // Counts the lines of the note; a note without lines shows "Items Received (0)" and no cards.
    QLabel* heading = styledLabel(QStringLiteral("Items Received (") + QString::number(grn.lines.size()) +
                                      QStringLiteral(")"),
                                  16, QFont::Bold, AppColors::mainText, column);
    heading->setObjectName(QStringLiteral("grn_detail_items_heading"));
    blocks->addWidget(heading);
    for (const GRNLineDetail& line : grn.lines)
        blocks->addWidget(grnLineCard(line, column));
    // Takes up spare height, so that a few cards stay at the top and are not spread over the page.
    blocks->addStretch(1);
    // Called once the column has its layout, as QScrollArea requires; the scroll area then owns
    // the column.
    scroll->setWidget(column);
    return scroll;
}

}  // namespace trovel
