#pragma once

#include "core/ui/latest_load.h"
#include "core/ui/navigator.h"
#include "shared/catalogue/product_detail.h"
#include "shared/reports/stock_summary.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QWidget>

#include <optional>

class QPushButton;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;

namespace trovel {

class ApiClient;
class AppServices;
class AuthSession;
class ErrorBox;
class ScreenTitleBar;

// One product's full record in cards, with its stock on hand. With product.manage it offers
// editing and activation. Every way out pops it with whether something changed (a bool), so
// its opener reloads only then.
class ProductDetailScreen : public QWidget, public BackHandler {
    Q_OBJECT
public:
    ProductDetailScreen(AppServices& services, QString productId, QWidget* parent = nullptr);

    bool isLoading() const { return m_load.isLoading(); }
    bool changed() const { return m_changed; }
    const std::optional<ProductDetail>& product() const { return m_product; }

    void handleBack() override;

private:
    // The pages of the screen's stack, in the order they are added.
    enum Page { loadingPage, errorPage, emptyPage, cardsPage };

    QCoro::Task<> load();
    QCoro::Task<> toggleActive();
    QCoro::Task<> edit();
    void applyState();
    void rebuildCards();

    AppServices& m_services;
    ApiClient& m_api;
    AuthSession& m_session;
    QString m_productId;

    std::optional<ProductDetail> m_product;
    std::optional<StockSummaryLine> m_stockLine;
    bool m_busy = false;
    bool m_changed = false;
    LatestLoad m_load{this, [this] { applyState(); }};

    ScreenTitleBar* m_bar;
    QToolButton* m_editButton;
    QStackedWidget* m_body;
    ErrorBox* m_error;
    QVBoxLayout* m_cards;
    QPushButton* m_toggle;
};

}  // namespace trovel
