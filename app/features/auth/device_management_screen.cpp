/*
 * Shows a searchable list of devices whose cards can start a revocation. The SearchedList is built
 * on m_search and is given fetchDevices to load records and makeRow to build a card, so the field
 * must exist before the list. A click on a card's revoke button reaches revoke(), which hands the
 * shared revokeDevice flow a description of the device, a way to post and a way to reload. The
 * screen keeps no device records of its own and never edits a card in place.
 */
#include "features/auth/device_management_screen.h"

#include "core/async/detach.h"
#include "core/devices/device_api.h"
#include "core/services/app_services.h"
#include "core/session/auth_session.h"
#include "core/session/pending_writes.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_theme.h"
#include "core/ui/write_step.h"
#include "core/ui/navigator.h"
#include "core/ui/revoke_device.h"
#include "core/widgets/app_decorations.h"
#include "core/widgets/card_frame.h"
#include "core/widgets/icon_font.h"
#include "core/widgets/labelled_field.h"
#include "core/widgets/screen_title_bar.h"
#include "core/widgets/styled_label.h"
#include "features/auth/device_row.h"
#include "features/auth/generate_pairing_code_screen.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

namespace trovel {

namespace {

const QColor sky = QColor::fromRgba(0xFF0EA5E9);
const QColor cyan = QColor::fromRgba(0xFF06B6D4);

// The frame is the parent of the labels and the layout inside it, so the caller only has to place
// the returned widget. With a border width of 0 the gradient alone marks the card's edge.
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
    // The inner line edit is kept, not the labelled wrapper, because the list, the clear action
    // and the focus proxy all work on the QLineEdit itself.
    m_search = searchField->edit();
    m_search->setObjectName(QStringLiteral("device_search_field"));
    QAction* clear = m_search->addAction(IconFont::icon(QStringLiteral("clear"), AppColors::secondaryText, 20),
                                         QLineEdit::TrailingPosition);
    clear->setObjectName(QStringLiteral("device_search_clear"));
    clear->setToolTip(QStringLiteral("Clear"));
    // The field starts empty and textChanged reports only later changes, so the first state has to
    // be set by hand.
    clear->setVisible(false);
    auto* searchRow = new QVBoxLayout(searchCard);
    searchRow->setContentsMargins(12, 12, 12, 12);
    searchRow->addWidget(searchField);

    SearchResultsLook look;
    look.namePrefix = QStringLiteral("device");
    look.accent = AppColors::primary;
    look.track = AppColors::primaryContainer;
    look.rowMargins = QMargins(16, 12, 16, 16);
    look.emptyIcon = QStringLiteral("devices");
    look.emptyText = QStringLiteral("No devices found");
    // The list gets the line edit, the delay and two callbacks. The query reaches the first by
    // value and is moved on into fetchDevices.
    m_list = new SearchedList<RegisteredDevice>(
        this, m_search, look, searchDelayMs, [this](QString query) { return fetchDevices(std::move(query)); },
        [this](const RegisteredDevice& device, QWidget* parent) { return makeRow(device, parent); });

    auto* body = new QVBoxLayout;
    body->setContentsMargins(16, 16, 16, 0);
    body->setSpacing(12);
    body->addWidget(band(this));
    body->addWidget(searchCard);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(titleBar);
    column->addLayout(body);
    column->addWidget(m_list, 1);

    connect(m_search, &QLineEdit::textChanged, clear, [clear](const QString& text) { clear->setVisible(!text.isEmpty()); });
    // Clearing emits textChanged just as typing does, so the connection above hides the icon again
    // without further code.
    connect(clear, &QAction::triggered, m_search, &QLineEdit::clear);
    // Nothing here changes when the generator closes, so its result is not awaited.
    connect(pair, &QToolButton::clicked, this,
            [this] { (void)Navigator::root()->push(new GeneratePairingCodeScreen(m_services)); });

    setFocusProxy(m_search);
    // No text changes when the screen opens, so the first search is started here, once the list
    // stands in the layout.
    detach(m_list->search());
}

// The query is held by value in the coroutine, so it outlives the caller's string while the
// request is out.
QCoro::Task<std::vector<RegisteredDevice>> DeviceManagementScreen::fetchDevices(QString query)
{
    co_return co_await DeviceApi(m_services.apiClient()).list(query);
}

QWidget* DeviceManagementScreen::makeRow(const RegisteredDevice& device, QWidget* parent)
{
    auto* row = new DeviceCard(deviceCardOf(device), {QStringLiteral("device"), QStringLiteral("revoke_device_")}, parent);
    // The device is copied into the lambda and again into revoke()'s parameter. A reload can
    // replace the list's records and their cards while a revocation is still waiting, and a
    // reference into them would then dangle.
    connect(row, &DeviceCard::revokeClicked, this, [this, device] { detach(revoke(device)); });
    return row;
}

// This method neither asks for the reason nor makes the key: revokeDevice passes both to the post
// callback. It also receives the session's pending writes and this screen as the widget it works
// for.
QCoro::Task<> DeviceManagementScreen::revoke(RegisteredDevice device)
{
    DeviceToRevoke revoking{device.id, device.displayName,
                            {QStringLiteral("revoke_reason_field"), QStringLiteral("revoke_confirm_button")}};
    // Only the id is captured, which is all the request needs of the device. The lambda returns
    // the task without awaiting it, which leaves the waiting and the handling of the outcome to
    // revokeDevice.
    const auto post = [this, id = device.id](QString reason, QString key) {
        return DeviceApi(m_services.apiClient()).revoke(id, std::move(reason), std::move(key));
    };
    // Like post, this is a local of the coroutine and stays alive until the await below has
    // finished.
    const Reload reload = [this] { return m_list->reload(); };
    co_await revokeDevice(this, m_services.authSession().pendingWrites(), std::move(revoking), post, reload);
}

}  // namespace trovel
