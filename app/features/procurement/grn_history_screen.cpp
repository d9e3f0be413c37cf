#include "features/procurement/grn_history_screen.h"

#include "core/api/api_client.h"
#include "core/async/detach.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_theme.h"
#include "core/ui/navigator.h"
#include "core/ui/route_timer.h"
#include "core/widgets/app_decorations.h"
#include "core/widgets/card_frame.h"
#include "core/widgets/icon_font.h"
#include "core/widgets/screen_title_bar.h"
#include "core/widgets/search_result_rows.h"
#include "core/widgets/search_results_panel.h"
#include "core/widgets/styled_label.h"
#include "features/procurement/grn_detail_screen.h"
#include "features/procurement/grn_history_row.h"
#include "features/procurement/procurement_api.h"
#include "root/app_services.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QVBoxLayout>

namespace trovel {

namespace {

const QString grnSearchHint = QStringLiteral("Search by GRN no. or supplier name");

QString loggedText(std::size_t count)
{
    return QString::number(count) + QStringLiteral(" logged");
}

QWidget* intakeBanner(QLabel*& count, QWidget* parent)
{
    CardOptions options;
    options.color = AppColors::onPrimaryContainer;
    options.border = BorderSide{AppColors::onPrimaryContainer, 0};
    auto* band = new CardFrame(parent, AppDecorations::card(options));
    band->setObjectName(QStringLiteral("grn_history_banner"));
    auto* icon = new QLabel(band);
    icon->setPixmap(IconFont::icon(QStringLiteral("inventory"), AppColors::onPrimary, 36).pixmap(36, 36));
    auto* texts = new QVBoxLayout;
    texts->setSpacing(4);
    texts->addWidget(styledLabel(QStringLiteral("GRN Intake Register"), 18, QFont::Bold, AppColors::onPrimary, band));
    texts->addWidget(styledLabel(QStringLiteral("Chronological goods receipt history & receiving logs"), 13,
                                 QFont::Normal, AppColors::onPrimary, band));
    count = styledLabel(loggedText(0), 13, QFont::Bold, AppColors::onPrimary, band);
    count->setObjectName(QStringLiteral("grn_history_count"));
    count->setWordWrap(false);
    count->setStyleSheet(
        QStringLiteral("background: rgba(255, 255, 255, 51); border-radius: 12px; padding: 4px 12px;"));
    auto* layout = new QHBoxLayout(band);
    layout->setContentsMargins(20, 18, 20, 18);
    layout->setSpacing(16);
    layout->addWidget(icon);
    layout->addLayout(texts, 1);
    layout->addWidget(count, 0, Qt::AlignVCenter);
    return band;
}

}  // namespace

GrnHistoryScreen::GrnHistoryScreen(AppServices& services, QWidget* parent)
    : QWidget(parent), m_services(services), m_search(this, [this] { applyState(); }), m_delay(new QTimer(this))
{
    AppTheme::fillBackground(this);

    runWhileOpen(m_delay, this, searchDelayMs, [this] { detach(search(m_field->text())); });

    auto* top = new QVBoxLayout;
    top->setContentsMargins(16, 16, 16, 8);
    top->setSpacing(12);
    top->addWidget(intakeBanner(m_count, this));
    m_field = new QLineEdit(this);
    m_field->setObjectName(QStringLiteral("grn_history_search_field"));
    m_field->setPlaceholderText(grnSearchHint);
    m_field->setAccessibleName(grnSearchHint);
    m_field->addAction(IconFont::icon(QStringLiteral("search"), AppColors::primary, 20), QLineEdit::LeadingPosition);
    m_clear = m_field->addAction(IconFont::icon(QStringLiteral("clear"), AppColors::secondaryText, 20),
                                 QLineEdit::TrailingPosition);
    m_clear->setObjectName(QStringLiteral("grn_history_search_clear"));
    m_clear->setToolTip(QStringLiteral("Clear"));
    m_clear->setVisible(false);
    connect(m_clear, &QAction::triggered, m_field, &QLineEdit::clear);
    connect(m_field, &QLineEdit::textChanged, this, &GrnHistoryScreen::onQueryEdited);
    top->addWidget(m_field);

    SearchResultsLook look;
    look.namePrefix = QStringLiteral("grn_history");
    look.accent = AppColors::primary;
    look.track = AppColors::primaryContainer;
    look.errorTopMargin = 8;
    look.rowMargins = QMargins(16, 8, 16, 16);
    look.emptyIcon = QStringLiteral("inventory");
    look.emptyText = QStringLiteral("No GRNs found");
    m_results = new SearchResultsPanel(look, this);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(new ScreenTitleBar(QStringLiteral("GRN History"), this));
    layout->addLayout(top);
    layout->addWidget(m_results, 1);

    applyState();
    setFocusProxy(m_field);
    detach(search(QString()));
}

void GrnHistoryScreen::onQueryEdited(const QString& text)
{
    m_clear->setVisible(!text.isEmpty());
    m_delay->start();
}

QCoro::Task<> GrnHistoryScreen::search(QString query)
{
    const quint64 request = m_search.begin();
    co_await m_search.settle(request, GRNHistoryApi(m_services.apiClient()).list(query),
                             [this](std::vector<GRNSummary> found) {
                                 m_grns = std::move(found);
                                 rebuildRows();
                             });
}

void GrnHistoryScreen::applyState()
{
    const QString count = loggedText(m_grns.size());
    m_count->setText(count);
    m_count->setAccessibleName(count);
    m_clear->setVisible(!m_field->text().isEmpty());
    m_results->showState(m_search.isLoading(), m_search.errorText(), !m_grns.empty());
}

void GrnHistoryScreen::rebuildRows()
{
    showRowsFor(m_results, m_grns, [this](const GRNSummary& grn, QWidget* parent) {
        auto* row = new GrnHistoryRow(grn, parent);
        connect(row, &GrnHistoryRow::chosen, this, &GrnHistoryScreen::open);
        return row;
    });
}

void GrnHistoryScreen::open(const QString& grnId)
{
    Navigator* navigator = Navigator::root();
    if (!navigator || navigator->current() != this)
        return;
    // Nothing comes back from the detail, and the list stays as it is.
    detach(navigator->push(new GrnDetailScreen(m_services, grnId)));
}

}  // namespace trovel
