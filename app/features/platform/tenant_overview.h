#pragma once

#include "features/platform/platform_tenant_records.h"

#include <QWidget>

class QBoxLayout;
class QScrollArea;

namespace trovel {

// A feature flag the Overview shows, with the value a tenant's map lacking it stands for.
struct TenantFeature {
    QString code;
    bool fallback;
};

// push_notifications (on unless set), then the four modules (off unless set).
const std::vector<TenantFeature>& tenantFeatures();
bool tenantFeatureOn(const TenantDetail& tenant, const TenantFeature& feature);

// The Overview tab of a tenant: its header, then the status, plan and usage cards beside (or,
// below desktop widths, over) the branding, push and feature cards. It changes nothing itself:
// each control asks through a signal, and the switches keep showing the loaded values.
class TenantOverview : public QWidget {
    Q_OBJECT
public:
    explicit TenantOverview(const TenantDetail& tenant, QWidget* parent = nullptr);

    QScrollArea* scrollArea() const { return m_scroll; }

Q_SIGNALS:
    void statusChangeAsked(const QString& target);
    void featureChangeAsked(const QString& code, bool enabled);
    void editPlanAsked();
    void editBrandingAsked();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* headerCard(const TenantDetail& tenant);
    QWidget* sideColumn(const TenantDetail& tenant);
    QWidget* mainColumn(const TenantDetail& tenant);
    void applyWidth();

    QScrollArea* m_scroll;
    QBoxLayout* m_columns;
    QBoxLayout* m_page;
};

}  // namespace trovel
