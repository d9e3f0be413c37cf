#pragma once

#include "features/platform/log_detail_page.h"
#include "features/platform/platform_log_records.h"
#include "features/platform/platform_log_screen.h"

class QComboBox;
class QLineEdit;

namespace trovel {

class AppServices;

// The colours of a status class: the card's border (at 30 % opacity), the pill's fill and text.
struct StatusColors {
    QColor accent;
    QColor pillFill;
    QColor pillText;
};

// The console's Error Log section: the failed requests the server recorded, filtered by status
// code, method, free text over path and message, and dates, 20 a page; coloured by status
// class, with a PANIC badge on those that carry a stack trace; each opens in a read-only page.
class PlatformErrorLogScreen : public PlatformLogScreen {
    Q_OBJECT
public:
    explicit PlatformErrorLogScreen(AppServices& services, QWidget* parent = nullptr);

    // Server errors rose, client errors amber, successes green, anything else slate.
    static StatusColors statusColors(std::int64_t statusCode);
    // The query a load sends for these filter texts, as typed: a status that is not a whole
    // number, and the method "ANY", send nothing.
    static ErrorLogQuery queryFor(const QString& statusCode, const QString& method, const QString& search);

protected:
    QCoro::Task<LogPage> fetchPage(int offset, std::optional<QDateTime> from, std::optional<QDateTime> to) override;
    void resetFilters() override;

private:
    QLineEdit* m_statusCode;
    QComboBox* m_method;
    QLineEdit* m_search;
};

// One record on a read-only page of its own, with its request body and stack trace.
class ErrorLogDetailScreen : public LogDetailPage {
    Q_OBJECT
public:
    explicit ErrorLogDetailScreen(PlatformErrorLogEntry entry, QWidget* parent = nullptr);

    const PlatformErrorLogEntry& entry() const { return m_entry; }

private:
    PlatformErrorLogEntry m_entry;
};

}  // namespace trovel
