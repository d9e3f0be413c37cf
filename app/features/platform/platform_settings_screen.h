#pragma once

#include "core/ui/latest_load.h"
#include "features/platform/platform_service_records.h"

#include <QCoro/QCoroTask>
#include <QWidget>

class QBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;

namespace trovel {

class AppServices;
class BrandingPreview;
class ErrorBox;

// The console's Settings section: the platform's default branding in a form beside a live
// preview of the login screen. A save has this device's branding read again before it reports.
// Only a form filled by a successful load can be saved: after a failed load the error offers
// "Retry" and "Save Changes" stays disabled, so empty fields never replace the stored texts.
class PlatformSettingsScreen : public QWidget {
    Q_OBJECT
public:
    explicit PlatformSettingsScreen(AppServices& services, QWidget* parent = nullptr);

    bool isLoading() const { return m_load.isLoading(); }
    bool isSaving() const { return m_saving; }
    QCoro::Task<> load();
    QCoro::Task<> save();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QLineEdit* addField(QWidget* card, QBoxLayout* into, const QString& label, const QString& icon, const QString& key);
    void fill(const PlatformSettings& settings);
    void showPreview();
    void applyWidth();
    void applyState();

    AppServices& m_services;
    LatestLoad m_load;
    bool m_loaded = false;
    bool m_saving = false;
    std::optional<QString> m_saveError;
    QStackedWidget* m_pages;
    QBoxLayout* m_cards;
    QBoxLayout* m_pageMargins;
    QLineEdit* m_appName;
    QLineEdit* m_tagline;
    QLineEdit* m_logoUrl;
    QLineEdit* m_colour;
    QLabel* m_appNameMessage;
    ErrorBox* m_error;
    QPushButton* m_saveButton;
    BrandingPreview* m_preview;
};

}  // namespace trovel
