#include "features/auth/device_management_screen.h"

#include "core/api/api_error.h"
#include "core/async/detach.h"
#include "core/devices/device_api.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_theme.h"
#include "core/ui/message_bar_host.h"
#include "core/ui/navigator.h"
#include "core/ui/revoke_device_dialog.h"
#include "core/widgets/app_decorations.h"
#include "core/widgets/card_frame.h"
#include "core/widgets/empty_state.h"
#include "core/widgets/icon_font.h"
#include "core/widgets/labelled_field.h"
#include "core/widgets/styled_label.h"
#include "features/auth/device_row.h"
#include "features/auth/generate_pairing_code_screen.h"
#include "core/widgets/screen_title_bar.h"
#include "root/app_services.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <chrono>

namespace trovel {

namespace {

constexpr auto searchDelay = std::chrono::milliseconds(300);
const QColor sky = QColor::fromRgba(0xFF0EA5E9);
const QColor cyan = QColor::fromRgba(0xFF06B6D4);

QWidget* band(QWidget* parent)
{
    BoxDecoration decoration;
    decoration.gradient = diagonalGradient(sky, cyan);
    decoration.border.width = 0;
    decoration.radius = 14;
    auto* frame = new CardFrame(parent, decoration);
    frame->setObjectName(QStringLiteral("devices_band"));

    auto* icon = new QLabel(frame);
    icon->setPixmap(IconFont::icon(QStringLiteral("devices"), AppColors::onPrimary, 36).pixmap(36, 36));
    auto* heading = styledLabel(QStringLiteral("Authorized Devices"), 18, QFont::Bold, AppColors::onPrimary, frame);
    auto* line = styledLabel(QStringLiteral("Register terminals, monitor activity & revoke decommissioned devices"), 13,
                             QFont::Normal, AppColors::onPrimary, frame);
    auto* text = new QVBoxLayout;
    text->setSpacing(4);
    text->addWidget(heading);
    text->addWidget(line);
    auto* row = new QHBoxLayout(frame);
    row->setContentsMargins(20, 18, 20, 18);
    row->setSpacing(16);
    row->addWidget(icon, 0, Qt::AlignVCenter);
    row->addLayout(text, 1);
    return frame;
}

}  // namespace

DeviceManagementScreen::DeviceManagementScreen(AppServices& services, QWidget* parent)
    : QWidget(parent), m_services(services)
{
    AppTheme::fillBackground(this);

    auto* titleBar = new ScreenTitleBar(QStringLiteral("Device Management"), this);
    QToolButton* pair = titleBar->addAction(QStringLiteral("add_link"), QStringLiteral("Pair a new device"),
                                            QStringLiteral("pair_new_device_button"));

    auto* searchCard = new CardFrame(this);
    // A label above the field, so it stays in sight while a name is typed.
    auto* searchField =
        new LabelledField(QStringLiteral("Search by device name"), QStringLiteral("search"), searchCard, AppColors::primary);
    m_search = searchField->edit();
    m_search->setObjectName(QStringLiteral("device_search_field"));
    m_clear = m_search->addAction(IconFont::icon(QStringLiteral("clear"), AppColors::secondaryText, 20),
                                  QLineEdit::TrailingPosition);
    m_clear->setObjectName(QStringLiteral("device_search_clear"));
    m_clear->setToolTip(QStringLiteral("Clear"));
    m_clear->setVisible(false);
    auto* searchRow = new QVBoxLayout(searchCard);
    searchRow->setContentsMargins(12, 12, 12, 12);
    searchRow->addWidget(searchField);

    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("device_search_progress"));
    m_progress->setRange(0, 0);
    m_progress->setTextVisible(false);
    m_progress->setFixedHeight(2);
    m_progress->setStyleSheet(QStringLiteral("QProgressBar { border: none; background: %1; } "
                                             "QProgressBar::chunk { background: %2; }")
                                  .arg(AppColors::primaryContainer.name(), AppColors::primary.name()));

    m_errorBox = styledLabel(QString(), 14, QFont::Normal, AppColors::onErrorContainer, this);
    m_errorBox->setObjectName(QStringLiteral("device_search_error"));
    m_errorBox->setStyleSheet(QStringLiteral("QLabel { background: %1; border-radius: 10px; padding: 12px 14px; }")
                                  .arg(AppColors::errorContainer.name()));

    m_list = new QWidget;
    m_rows = new QVBoxLayout(m_list);
    m_rows->setContentsMargins(0, 0, 0, 0);
    m_rows->setSpacing(10);
    m_rows->addStretch(1);
    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("device_results_list"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    scroll->setWidget(m_list);
    m_empty = new EmptyState(QStringLiteral("devices"), QStringLiteral("No devices found"));
    m_empty->setObjectName(QStringLiteral("devices_empty"));
    m_results = new QStackedWidget(this);
    m_results->addWidget(scroll);
    m_results->addWidget(m_empty);

    auto* body = new QVBoxLayout;
    body->setContentsMargins(16, 16, 16, 0);
    body->setSpacing(12);
    body->addWidget(band(this));
    body->addWidget(searchCard);
    body->addWidget(m_progress);
    body->addWidget(m_errorBox);
    body->addWidget(m_results, 1);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(titleBar);
    column->addLayout(body, 1);

    m_delayedSearch.setSingleShot(true);
    m_delayedSearch.setInterval(searchDelay);
    connect(&m_delayedSearch, &QTimer::timeout, this, [this] {
        if (Navigator::stillOpen(this))
            detach(search(m_delayedQuery));
    });
    connect(m_search, &QLineEdit::textChanged, this, &DeviceManagementScreen::queueSearch);
    connect(m_clear, &QAction::triggered, m_search, &QLineEdit::clear);
    // Nothing here changes when the generator closes, so its result is not awaited.
    connect(pair, &QToolButton::clicked, this,
            [this] { (void)Navigator::root()->push(new GeneratePairingCodeScreen(m_services)); });

    showState();
    detach(search(QString()));
}

void DeviceManagementScreen::queueSearch(const QString& text)
{
    m_clear->setVisible(!text.isEmpty());
    // Restarting the one timer drops the search it was waiting to run.
    m_delayedQuery = text;
    m_delayedSearch.start();
}

QCoro::Task<> DeviceManagementScreen::search(QString query)
{
    // The devices of the last successful search stay listed under an error.
    co_await m_load.load(DeviceApi(m_services.apiClient()).list(query), [this](std::vector<RegisteredDevice> devices) {
        m_devices = std::move(devices);
        showDevices();
    });
}

QCoro::Task<> DeviceManagementScreen::revoke(RegisteredDevice device)
{
    QPointer<DeviceManagementScreen> self(this);
    // Named before the await: a temporary held across co_await is destroyed twice by this compiler.
    const RevokeDeviceKeys keys{QStringLiteral("revoke_reason_field"), QStringLiteral("revoke_confirm_button")};
    const std::optional<QString> reason = co_await askRevokeDevice(this, device.displayName, keys);
    if (!reason || !Navigator::stillOpen(self))
        co_return;
    try {
        co_await DeviceApi(m_services.apiClient()).revoke(device.id, reason->trimmed());
    } catch (const ApiError& error) {
        if (Navigator::stillOpen(self))
            showMessageBar(error.message());
        co_return;
    }
    if (!Navigator::stillOpen(self))
        co_return;
    co_await search(m_search->text());
    if (Navigator::stillOpen(self))
        showMessageBar(device.displayName + QStringLiteral(" has been revoked"));
}

void DeviceManagementScreen::showState()
{
    const std::optional<QString>& error = m_load.errorText();
    m_progress->setVisible(m_load.isLoading());
    m_errorBox->setText(error.value_or(QString()));
    m_errorBox->setVisible(error.has_value());
    const bool showList = !m_devices.empty() || m_load.isLoading();
    m_results->setCurrentIndex(showList ? 0 : 1);
}

void DeviceManagementScreen::showDevices()
{
    while (m_rows->count() > 1) {
        QLayoutItem* item = m_rows->takeAt(0);
        // Out of the tree at once; deleted once the event that may have led here is done.
        QWidget* row = item->widget();
        row->setParent(nullptr);
        row->deleteLater();
        delete item;
    }
    int index = 0;
    for (const RegisteredDevice& device : m_devices) {
        auto* row = new DeviceRow(device, m_list);
        connect(row, &DeviceRow::revokeClicked, this, [this, device] { detach(revoke(device)); });
        m_rows->insertWidget(index++, row);
    }
}

}  // namespace trovel
