#pragma once

#include "core/ui/navigator.h"
#include "shared/catalogue/product_detail.h"
#include "shared/reports/stock_summary.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QWidget>

#include <optional>

class QPushButton;
class QToolButton;
class QVBoxLayout;

namespace trovel {

class ApiClient;
class AppServices;
class AuthSession;
class LoadView;
class ScreenTitleBar;

// One product's full record in cards, with its stock on hand. With product.manage it offers
// editing and activation. Every way out pops it with whether something changed (a bool), so
// its opener reloads only then.
class ProductDetailScreen : public QWidget, public BackHandler {
    Q_OBJECT
public:
    ProductDetailScreen(AppServices& services, QString productId, QWidget* parent = nullptr);

    bool isLoading() const;
    bool changed() const { return m_changed; }
    const std::optional<ProductDetail>& product() const { return m_product; }

    void handleBack() override;

private:
    QCoro::Task<> load();
    QCoro::Task<> toggleActive();
    QCoro::Task<> edit();
    void showActions();
    void rebuildCards();

    AppServices& m_services;
    ApiClient& m_api;
    AuthSession& m_session;
    QString m_productId;

    std::optional<ProductDetail> m_product;
    std::optional<StockSummaryLine> m_stockLine;
    bool m_busy = false;
    bool m_changed = false;

    ScreenTitleBar* m_bar;
    QToolButton* m_editButton;
    LoadView* m_view;
    QVBoxLayout* m_cards;
    QPushButton* m_toggle;
};

}  // namespace trovel
