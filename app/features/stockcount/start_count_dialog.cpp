/*
 * Asks for a stock location and a count mode and hands both back as one result. The constructor
 * builds the fields, puts them in a LoadView and starts the location request; offer() fills the
 * drop-down from the reply, and showStartAllowed() decides whether the submit button can be used.
 * A kept result, read through refill(), restores its mode at once, but its location only in
 * offer(), because there is nothing to select before the list is in.
 */
#include "features/stockcount/start_count_dialog.h"

#include "core/async/detach.h"
#include "core/theme/app_theme.h"
#include "core/ui/load_view.h"
#include "core/widgets/drop_down.h"
#include "shared/sales/pos_api.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>

namespace trovel {

namespace {

const QString cycleMode = QStringLiteral("CYCLE");

}  // namespace

StartCountDialog::StartCountDialog(QWidget* parent, ApiClient& api, std::optional<StartCountResult> kept)
    : DraftDialog(parent, QStringLiteral("Start Stock Count"), QStringLiteral("Start"), std::move(kept)), m_api(api)
{
    setObjectName(QStringLiteral("start_stock_count_dialog"));
    setMinimumWidth(380);
    cancelButton()->setObjectName(QStringLiteral("stock_count_start_cancel"));
    submitButton()->setObjectName(QStringLiteral("stock_count_start_submit"));
    auto* fields = new QWidget;
    auto* column = new QVBoxLayout(fields);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    const auto addLabelled = [&](const QString& label, DropDown* field) {
        auto* caption = new QLabel(label, fields);
        caption->setProperty("kind", Kind::fieldLabel);
        column->addWidget(caption);
        column->addWidget(field);
    };
    m_location = new DropDown(fields);
    m_location->setObjectName(QStringLiteral("stock_count_location_dropdown"));
    addLabelled(QStringLiteral("Location"), m_location);
    m_mode = new DropDown(fields);
    m_mode->setObjectName(QStringLiteral("stock_count_mode_dropdown"));
    m_mode->addItem(QStringLiteral("Cycle (subset of products)"), cycleMode);
    m_mode->addItem(QStringLiteral("Full (every product)"), QStringLiteral("FULL"));
    // The first item added is already current, so only another mode needs selecting. A kept "FULL"
    // is found at index 1; a mode not in the list gives -1, which max() raises to 0 so that the
    // field does not go blank.
    if (refill() && refill()->countMode != cycleMode)
        m_mode->setCurrentIndex(std::max(0, m_mode->findData(refill()->countMode)));
    addLabelled(QStringLiteral("Count Mode"), m_mode);

    LoadViewParts parts;
    parts.failureKey = QStringLiteral("stock_count_start_error");
    parts.content = fields;
    parts.failureLook.centred = false;
    parts.failureMargins = QMargins(0, 0, 0, 8);
    m_view = new LoadView(this, parts, this);
    m_view->onRetry([this] { return loadLocations(); });
    m_view->onShown([this] { showStartAllowed(); });
    content()->addWidget(m_view);

    connect(m_location, &QComboBox::currentIndexChanged, this, [this] { showStartAllowed(); });
    showStartAllowed();
    // Started last, because the load's callbacks use m_view, m_location and the submit button,
    // which must all be set up by then.
    detach(loadLocations());
}

bool StartCountDialog::isLoading() const
{
    return m_view->isLoading();
}

StartCountResult StartCountDialog::answer() const
{
    const QString mode = m_mode->currentData().toString();
    return {m_location->currentData().toString(), mode.isEmpty() ? cycleMode : mode};
}

QCoro::Task<> StartCountDialog::loadLocations()
{
    co_await m_view->load(PosApi(m_api).listLocations(),
                          [this](std::vector<LocationInfo> found) { offer(std::move(found)); });
}

void StartCountDialog::offer(std::vector<LocationInfo> locations)
{
    m_locations = std::move(locations);
    // Clearing and refilling move the current index, and each move would run showStartAllowed() on
    // a half-built list.
    const QSignalBlocker quiet(m_location);
    m_location->clear();
    for (const LocationInfo& location : m_locations)
        m_location->addItem(location.name, location.id);
    // A single location wins even over a kept one. With several, the kept id is looked up, and an
    // id that is no longer listed gives -1, just as an empty list does.
    int chosen = -1;
    if (m_locations.size() == 1)
        chosen = 0;
    else if (refill())
        chosen = m_location->findData(refill()->locationId);
    // Set even when it is -1, since adding the first item has already made it current and would
    // otherwise pass for the user's choice.
    m_location->setCurrentIndex(chosen);
}

void StartCountDialog::showStartAllowed()
{
    submitButton()->setEnabled(!m_view->isLoading() && m_location->currentIndex() >= 0);
}

}  // namespace trovel
