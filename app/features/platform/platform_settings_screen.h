#pragma once

#include "core/ui/load_view.h"
#include "features/platform/platform_service_records.h"

#include <QCoro/QCoroTask>
#include <QWidget>

class QBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;

namespace trovel {

class AppServices;
class BrandingPreview;
class FailureBox;

// The console's Settings section: the platform's default branding in a form beside a live
// preview of the login screen. A save has this device's branding read again before it reports.
// Only a form filled by a successful load can be saved: after a failed load the error offers
// "Retry" and "Save Changes" stays disabled, so empty fields never replace the stored texts. A
// refused save shows the server's message above "Save Changes".
class PlatformSettingsScreen : public QWidget {
    Q_OBJECT
public:
    explicit PlatformSettingsScreen(AppServices& services, QWidget* parent = nullptr);

    bool isLoading() const { return m_view->isLoading(); }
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
    void showSaving();

    AppServices& m_services;
    bool m_loaded = false;
    bool m_saving = false;
    LoadView* m_view;
    QBoxLayout* m_cards;
    QBoxLayout* m_pageMargins;
    QLineEdit* m_appName;
    QLineEdit* m_tagline;
    QLineEdit* m_logoUrl;
    QLineEdit* m_colour;
    QLabel* m_appNameMessage;
    FailureBox* m_saveError;
    QPushButton* m_saveButton;
    BrandingPreview* m_preview;
};

}  // namespace trovel
