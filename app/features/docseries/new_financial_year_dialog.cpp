/*
 * Asks for a label and two dates and hands them back as one result. Each tile opens the calendar
 * through pick, which stores the date in m_start or m_end and rewrites the tile's text. An unset
 * date stays an empty optional until check has refused it, so answer is only of use once check
 * returns an empty text.
 */
#include "features/docseries/new_financial_year_dialog.h"

#include "core/async/detach.h"
#include "core/format/date_format.h"
#include "core/time/clock.h"
#include "core/ui/date_picker.h"
#include "core/widgets/icon_font.h"
#include "core/widgets/labelled_field.h"
#include "core/theme/app_colors.h"

#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace trovel {

namespace {

const QString startCaption = QStringLiteral("Start date");
const QString endCaption = QStringLiteral("End date");

QPushButton* dateTile(const char* key, QWidget* parent)
{
    auto* tile = new QPushButton(parent);
    tile->setObjectName(QLatin1String(key));
    tile->setIcon(IconFont::icon(QStringLiteral("event"), AppColors::primary, 20));
    tile->setCursor(Qt::PointingHandCursor);
    tile->setMinimumHeight(44);
    tile->setStyleSheet(QStringLiteral("QPushButton { text-align: left; padding: 6px 12px; }"));
    return tile;
}

}  // namespace

NewFinancialYearDialog::NewFinancialYearDialog(QWidget* parent, std::optional<NewYearResult> kept)
    : DraftDialog(parent, QStringLiteral("Open New Financial Year"), QStringLiteral("Open Year"), std::move(kept))
{
    // The draft has been moved into the base class, so it is read back through refill. The dates
    // must be set before showDate writes the tiles below.
    if (refill()) {
        m_start = refill()->startDate;
        m_end = refill()->endDate;
    }
    setObjectName(QStringLiteral("new_financial_year_dialog"));
    setMinimumWidth(420);
    submitButton()->setObjectName(QStringLiteral("financial_year_submit_button"));
    auto* label = new LabelledField(QStringLiteral("Label (e.g. FY2627)"), QStringLiteral("label"), this);
    m_label = label->edit();
    m_label->setObjectName(QStringLiteral("financial_year_label_field"));
    if (refill())
        m_label->setText(refill()->label);
    m_startTile = dateTile("financial_year_start_date_tile", this);
    m_endTile = dateTile("financial_year_end_date_tile", this);
    showDate(m_startTile, startCaption, m_start);
    showDate(m_endTile, endCaption, m_end);
    content()->addWidget(label);
    content()->addWidget(m_startTile);
    content()->addWidget(m_endTile);
    // pick gets a pointer to the member itself, so one coroutine serves both tiles.
    connect(m_startTile, &QPushButton::clicked, this, [this] { detach(pick(&m_start, m_startTile)); });
    connect(m_endTile, &QPushButton::clicked, this, [this] { detach(pick(&m_end, m_endTile)); });
    m_label->setFocus();
}

QCoro::Task<> NewFinancialYearDialog::pick(std::optional<QDate>* date, QPushButton* tile)
{
    QPointer<NewFinancialYearDialog> self(this);
    const int year = Clock::today().year();
    // The calendar opens at the date already set, or at today. In 2026 it runs from 1 January 2021
    // to 1 January 2031.
    const std::optional<QDate> picked =
        co_await pickDate(this, date->value_or(Clock::today()), QDate(year - 5, 1, 1), QDate(year + 5, 1, 1));
    // date and tile belong to the dialog, so self is tested before either is used. A calendar left
    // without a pick keeps the earlier date.
    if (!self || !picked)
        co_return;
    *date = *picked;
    showDate(tile, tile == m_startTile ? startCaption : endCaption, *date);
}

void NewFinancialYearDialog::showDate(QPushButton* tile, const QString& caption, const std::optional<QDate>& date)
{
    tile->setText(caption + QStringLiteral(": ") + (date ? formatDate(*date) : QStringLiteral("Not set")));
}

NewFinancialYearDialog::Result NewFinancialYearDialog::answer() const
{
    // A date not set becomes an invalid QDate, which check does not let through.
    return {m_label->text().trimmed(), m_start.value_or(QDate()), m_end.value_or(QDate())};
}

QString NewFinancialYearDialog::check()
{
    if (m_label->text().trimmed().isEmpty())
        return QStringLiteral("Label is required");
    if (!m_start || !m_end)
        return QStringLiteral("Pick both a start and end date");
    // Both dates are known to be set here. Equal dates are refused too: a year starting on 1 April
    // must end on 2 April or later.
    if (*m_end <= *m_start)
        return QStringLiteral("End date must be after start date");
    return {};
}

}  // namespace trovel
