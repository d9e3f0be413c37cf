#include "features/stockcount/start_count_dialog.h"

#include "core/async/detach.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_theme.h"
#include "core/ui/dialogs.h"
#include "core/widgets/drop_down.h"
#include "core/widgets/spinner.h"
#include "core/widgets/styled_label.h"
#include "shared/sales/pos_api.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace trovel {

namespace {

const QString cycleMode = QStringLiteral("CYCLE");

}  // namespace

StartCountDialog::StartCountDialog(QWidget* parent, ApiClient& api, std::optional<StartCountResult> refill)
    : AppDialog(parent, QStringLiteral("Start Stock Count")), m_api(api), m_refill(std::move(refill))
{
    setObjectName(QStringLiteral("start_stock_count_dialog"));
    setMinimumWidth(380);
    m_pages = new QStackedWidget(this);
    m_pages->addWidget(new CentredSpinner(m_pages));
    auto* fields = new QWidget(m_pages);
    auto* column = new QVBoxLayout(fields);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    m_errorText = styledLabel(QString(), 13, QFont::Normal, AppColors::error, fields);
    m_errorText->setObjectName(QStringLiteral("stock_count_start_error"));
    m_errorText->setTextFormat(Qt::PlainText);
    m_errorText->setWordWrap(true);
    m_retry = new QPushButton(QStringLiteral("Retry"), fields);
    m_retry->setObjectName(QStringLiteral("stock_count_start_retry"));
    AppTheme::setKind(m_retry, Kind::text);
    connect(m_retry, &QPushButton::clicked, this, [this] { detach(loadLocations()); });
    auto* errorRow = new QHBoxLayout;
    errorRow->addWidget(m_errorText, 1);
    errorRow->addWidget(m_retry, 0, Qt::AlignTop);
    column->addLayout(errorRow);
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
    if (m_refill && m_refill->countMode != cycleMode)
        m_mode->setCurrentIndex(std::max(0, m_mode->findData(m_refill->countMode)));
    addLabelled(QStringLiteral("Count Mode"), m_mode);
    m_pages->addWidget(fields);
    content()->addWidget(m_pages);

    QPushButton* cancel = addButton(QStringLiteral("Cancel"), Kind::text);
    cancel->setObjectName(QStringLiteral("stock_count_start_cancel"));
    m_start = addButton(QStringLiteral("Start"), Kind::filled);
    m_start->setObjectName(QStringLiteral("stock_count_start_submit"));
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_start, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_location, &QComboBox::currentIndexChanged, this, [this] { showState(); });

    showState();
    detach(loadLocations());
}

StartCountResult StartCountDialog::answer() const
{
    const QString mode = m_mode->currentData().toString();
    return {m_location->currentData().toString(), mode.isEmpty() ? cycleMode : mode};
}

QCoro::Task<> StartCountDialog::loadLocations()
{
    co_await m_load.load(PosApi(m_api).listLocations(),
                         [this](std::vector<LocationInfo> found) { offer(std::move(found)); });
}

void StartCountDialog::offer(std::vector<LocationInfo> locations)
{
    m_locations = std::move(locations);
    const QSignalBlocker quiet(m_location);
    m_location->clear();
    for (const LocationInfo& location : m_locations)
        m_location->addItem(location.name, location.id);
    int chosen = -1;
    if (m_locations.size() == 1)
        chosen = 0;
    else if (m_refill)
        chosen = m_location->findData(m_refill->locationId);
    m_location->setCurrentIndex(chosen);
}

void StartCountDialog::showState()
{
    // A failed load leaves the form usable: its text stands above the fields.
    const std::optional<QString>& error = m_load.errorText();
    m_pages->setCurrentIndex(m_load.isLoading() ? 0 : 1);
    m_errorText->setVisible(error.has_value());
    m_errorText->setText(error.value_or(QString()));
    m_retry->setVisible(m_load.retryMayHelp());
    m_start->setEnabled(!m_load.isLoading() && m_location->currentIndex() >= 0);
}

QCoro::Task<std::optional<StartCountResult>> askStartCount(QWidget* parent, ApiClient& api,
                                                           std::optional<StartCountResult> refill)
{
    auto* dialog = new StartCountDialog(parent, api, std::move(refill));
    // The dialog is deleted once it has closed; read the choice as it closes.
    std::optional<StartCountResult> chosen;
    QObject::connect(dialog, &QDialog::accepted, dialog, [&chosen, dialog] { chosen = dialog->answer(); });
    if (co_await showDialog(dialog) != QDialog::Accepted)
        co_return std::nullopt;
    co_return chosen;
}

}  // namespace trovel
