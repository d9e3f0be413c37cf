#pragma once

#include <QCoro/QCoroTask>
#include <QWidget>

class QBoxLayout;
class QLabel;
class QToolButton;

namespace trovel {

class AppServices;
class CartContainer;
class CatalogPanel;

// The point-of-sale counter: the catalogue beside the cart (or above it on narrow screens),
// under a bar with the signed-in user, the offline outbox with the number of sales waiting in
// it, and logout.
class ProductSearchScreen : public QWidget {
    Q_OBJECT
public:
    // From this body width on the panels stand side by side.
    static constexpr int sideBySideWidth = 700;
    static constexpr int cartWidth = 380;

    explicit ProductSearchScreen(AppServices& services, QWidget* parent = nullptr);

    int pendingCount() const { return m_pendingCount; }
    bool isSideBySide() const { return m_sideBySide; }
    CatalogPanel* catalogPanel() const { return m_catalog; }
    CartContainer* cartContainer() const { return m_cart; }

    // Re-reads the number of sales waiting in the outbox.
    QCoro::Task<> refreshPendingCount();
    QCoro::Task<> openOutbox();
    QCoro::Task<> logout();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showTitle();
    void showPendingCount();
    void placePanels(bool sideBySide);

    AppServices& m_services;
    int m_pendingCount = 0;
    bool m_sideBySide = true;
    bool m_placed = false;

    QLabel* m_title;
    QToolButton* m_syncButton;
    QLabel* m_pendingBadge;
    QWidget* m_body;
    QBoxLayout* m_bodyLayout;
    CatalogPanel* m_catalog;
    QWidget* m_divider;
    CartContainer* m_cart;
};

}  // namespace trovel
