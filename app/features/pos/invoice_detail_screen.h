#pragma once

#include "features/pos/invoice_detail.h"
#include "features/pos/invoice_pdf_actions.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QWidget>

#include <optional>

class QPushButton;
class QToolButton;
class QVBoxLayout;

namespace trovel {

class AppServices;
class LoadView;
class Spinner;

// One finalised invoice in full, loaded by its id when the screen opens: the shop's letterhead,
// the summary, the lines with their taxes, the payments and totals. From here its PDF is
// previewed, saved to disk or shared; a save or share runs on after the screen has closed, but
// reports nothing then.
class InvoiceDetailScreen : public QWidget {
    Q_OBJECT
public:
    InvoiceDetailScreen(AppServices& services, QString invoiceId, QWidget* parent = nullptr);
    // With other ways to share and save, for tests.
    InvoiceDetailScreen(AppServices& services, QString invoiceId, InvoicePdfActions actions,
                        QWidget* parent = nullptr);

    const QString& invoiceId() const { return m_invoiceId; }
    const std::optional<InvoiceDetail>& detail() const { return m_detail; }
    bool isLoading() const;
    bool isSharing() const { return m_sharing; }
    bool isSaving() const { return m_saving; }
    const std::optional<QString>& errorText() const;

    void preview();
    QCoro::Task<> share();
    QCoro::Task<> download();

Q_SIGNALS:
    // The load ended: the invoice, or its failure, is on view.
    void loadEnded();

private:
    QCoro::Task<> load();
    void rebuildTitleBar();
    void rebuildContent();
    QWidget* buildContent();
    void showBusy();

    AppServices& m_services;
    QString m_invoiceId;
    InvoicePdfActions m_actions;

    std::optional<InvoiceDetail> m_detail;
    bool m_sharing = false;
    bool m_saving = false;

    QVBoxLayout* m_layout;
    QWidget* m_titleBar = nullptr;
    QVBoxLayout* m_contentPlace;
    QWidget* m_content = nullptr;
    LoadView* m_view;
    QToolButton* m_downloadAction = nullptr;
    Spinner* m_downloadSpinner = nullptr;
    QToolButton* m_shareAction = nullptr;
    Spinner* m_shareSpinner = nullptr;
    QPushButton* m_downloadButton = nullptr;
    QPushButton* m_shareButton = nullptr;
};

}  // namespace trovel
