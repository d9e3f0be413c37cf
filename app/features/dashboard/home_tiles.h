#pragma once

#include <QColor>
#include <QString>

#include <functional>
#include <vector>

namespace trovel {

class AppServices;

// One tile of a home grid: what it shows and what a tap does (nothing when there is no tap).
struct ActionItem {
    QString title;
    QString subtitle;
    QString icon;  // a Material icon name
    QColor from;   // the badge's gradient
    QColor to;
    QString key;
    std::function<void()> onTap;
};

// The quick operations the session may use, in the order shown. needAttention is the number of
// products low or out of stock.
std::vector<ActionItem> quickActionItems(AppServices& services, int pendingSales, int needAttention,
                                         const std::function<void()>& onOpenCounter,
                                         const std::function<void()>& onOpenReports);
// The management screens the session may open, in the order shown.
std::vector<ActionItem> manageActionItems(AppServices& services);

QString stockTileSubtitle(int needAttention);
QString outboxTileSubtitle(int pendingSales);

inline constexpr char stockTileKey[] = "open_stock_management_tile";
inline constexpr char outboxTileKey[] = "open_outbox_tile";

}  // namespace trovel
