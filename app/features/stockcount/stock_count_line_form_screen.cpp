/*
 * Collects one counted batch of a product: which batch, how much was found and, if wanted, why it
 * differs. The constructor builds the form and starts loadBatches(), whose reply fills the
 * drop-down and picks the page to show. save() checks the input and pops the screen with the
 * result; it sends nothing itself. showState() puts m_error and the state of the save button on
 * screen, so a change to m_error or m_batches shows only after it has run.
 */
#include "features/stockcount/stock_count_line_form_screen.h"

#include "core/async/detach.h"
#include "core/services/app_services.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_theme.h"
#include "core/ui/load_view.h"
#include "core/ui/navigator.h"
#include "core/widgets/card_frame.h"
#include "core/widgets/drop_down.h"
#include "core/widgets/failure_box.h"
#include "core/widgets/screen_title_bar.h"
#include "core/widgets/scrolling_column.h"
#include "core/widgets/styled_label.h"
#include "features/stockcount/stock_count_api.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace trovel {

namespace {

// These are page indexes of m_batchSlot and must match the order in which the constructor adds the
// two pages.
enum BatchSlot { noBatchSlot, batchSlot };

}  // namespace

// " 2.5 " reads as 2.5 and "-1" is refused. Zero passes, since finding nothing on the shelf is a
// valid count.
std::optional<Decimal> readCountedQuantity(const QString& text)
{
    const std::optional<Decimal> quantity = Decimal::parse(text.trimmed());
    if (!quantity || quantity->sign() < 0)
        return std::nullopt;
    return quantity;
}

StockCountLineFormScreen::StockCountLineFormScreen(AppServices& services, QString countId, Product product,
                                                   QWidget* parent)
    : QWidget(parent), m_services(services), m_countId(std::move(countId)), m_product(std::move(product))
{
    AppTheme::fillBackground(this);
    const ScrollingColumn column = makeScrollingColumn(nullptr, QMargins(16, 16, 16, 16), 12);
    // Has no Retry because it shows input mistakes from save(); a failed load is shown by the
    // LoadView, which has its own.
    m_errorBox = new FailureBox(QStringLiteral("stock_count_line_error"), FailureBox::Retry::none,
                                inlineFailureLook(), column.holder);
    column.rows->addWidget(m_errorBox);

    auto* card = new CardFrame(column.holder);
    auto* fields = new QVBoxLayout(card);
    fields->setContentsMargins(16, 16, 16, 16);
    fields->setSpacing(8);
    // The form shows only for batches read, so "no batches" is said only when the server said so.
    m_batchSlot = new QStackedWidget(card);
    QLabel* noBatches = styledLabel(QStringLiteral("No active batches for this product at this location."), 14,
                                    QFont::Normal, AppColors::secondaryText, m_batchSlot);
    noBatches->setObjectName(QStringLiteral("stock_count_line_no_batches"));
    m_batchSlot->addWidget(noBatches);
    auto* batchField = new QWidget(m_batchSlot);
    auto* batchColumn = new QVBoxLayout(batchField);
    batchColumn->setContentsMargins(0, 0, 0, 0);
    auto* batchCaption = new QLabel(QStringLiteral("Batch"), batchField);
    batchCaption->setProperty("kind", Kind::fieldLabel);
    m_batch = new DropDown(batchField);
    m_batch->setObjectName(QStringLiteral("stock_count_line_batch_dropdown"));
    batchColumn->addWidget(batchCaption);
    batchColumn->addWidget(m_batch);
    m_batchSlot->addWidget(batchField);
    fields->addWidget(m_batchSlot);
    // Appends the caption and the field at once, so the order of the calls is the order on screen.
    // The caption is a separate label without a link to the field, hence the accessible name.
    const auto addField = [&](const QString& label, const char* key) {
        auto* caption = new QLabel(label, card);
        caption->setProperty("kind", Kind::fieldLabel);
        auto* field = new QLineEdit(card);
        field->setObjectName(QLatin1String(key));
        field->setAccessibleName(label);
        fields->addWidget(caption);
        fields->addWidget(field);
        return field;
    };
    m_quantity = addField(QStringLiteral("Counted quantity"), "stock_count_line_qty_field");
    m_quantity->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    m_reason = addField(QStringLiteral("Reason for variance (optional)"), "stock_count_line_reason_field");
    column.rows->addWidget(card);

    m_save = new QPushButton(QStringLiteral("Save Count"), column.holder);
    m_save->setObjectName(QStringLiteral("stock_count_line_save_button"));
    m_save->setProperty("kind", Kind::filled);
    connect(m_save, &QPushButton::clicked, this, &StockCountLineFormScreen::save);
    connect(m_quantity, &QLineEdit::returnPressed, this, &StockCountLineFormScreen::save);
    column.rows->addWidget(m_save);
    column.rows->addStretch(1);
    LoadViewParts parts;
    parts.failureKey = QStringLiteral("stock_count_line_load_error");
    parts.content = column.area;
    m_view = new LoadView(this, parts, this);
    m_view->onRetry([this] { return loadBatches(); });
    m_view->onShown([this] { showState(); });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(new ScreenTitleBar(m_product.name, this));
    layout->addWidget(m_view, 1);

    // No batches are in yet, so this first call hides the error box and disables the save button
    // until the load is shown.
    showState();
    detach(loadBatches());
}

bool StockCountLineFormScreen::isLoading() const
{
    return m_view->isLoading();
}

QCoro::Task<> StockCountLineFormScreen::loadBatches()
{
    QCoro::Task<std::vector<BatchOption>> request =
        StockCountApi(m_services.apiClient()).listBatchesForProduct(m_countId, m_product.id);
    const auto offer = [this](std::vector<BatchOption> found) {
        m_batches = std::move(found);
        // The list is rebuilt from nothing, so a repeated load leaves no entries from an earlier
        // one.
        m_batch->clear();
        // The text is for the reader and the id travels as item data. Batch "B7" with 12 available
        // reads "B7 (on hand: 12)", and save() later takes its id from currentData().
        for (const BatchOption& batch : m_batches)
            m_batch->addItem(batch.batchCode + QStringLiteral(" (on hand: ") + batch.availableQty.toPlainString() +
                                 QLatin1Char(')'),
                             batch.id);
        m_batch->setCurrentIndex(m_batches.empty() ? -1 : 0);
        m_batchSlot->setCurrentIndex(m_batches.empty() ? noBatchSlot : batchSlot);
    };
    co_await m_view->load(std::move(request), offer);
}

// Checks run in order and the first failure ends the attempt, so one message shows at a time. It
// stays until another failed save replaces it; success does not reset it, because the screen is
// popped then.
void StockCountLineFormScreen::save()
{
    // Return in the quantity field calls save() directly, even while the button is disabled, so
    // loading and an empty batch list have to be turned away here as well.
    if (m_view->isLoading() || m_batches.empty())
        return;
    if (m_batch->currentIndex() < 0) {
        m_error = QStringLiteral("No batch available for this product at this location");
        showState();
        return;
    }
    const std::optional<Decimal> quantity = readCountedQuantity(m_quantity->text());
    if (!quantity) {
        m_error = QStringLiteral("Enter a valid, non-negative counted quantity");
        showState();
        return;
    }
    // The result travels inside a QVariant, so the receiver must unpack it as exactly
    // StockCountLineResult. The batch goes by id, and the quantity stays a Decimal.
    Navigator::popFrom(this, QVariant::fromValue(
                                 StockCountLineResult{m_batch->currentData().toString(), *quantity, m_reason->text().trimmed()}));
}

void StockCountLineFormScreen::showState()
{
    m_errorBox->setVisible(m_error.has_value());
    m_errorBox->setMessage(m_error.value_or(QString()));
    m_save->setEnabled(!m_batches.empty());
}

}  // namespace trovel
