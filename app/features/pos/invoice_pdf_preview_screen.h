#pragma once

#include "features/pos/invoice_detail.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QWidget>

class QBuffer;
class QPdfDocument;
class QPdfView;
class QToolButton;

namespace trovel {

class AppServices;

// The invoice's A4 document on screen, with print and share actions where the platform offers
// them. Nothing is returned when it closes.
class InvoicePdfPreviewScreen : public QWidget {
    Q_OBJECT
public:
    InvoicePdfPreviewScreen(AppServices& services, InvoiceDetail invoice, QWidget* parent = nullptr);
    ~InvoicePdfPreviewScreen() override;

    const InvoiceDetail& invoice() const { return m_invoice; }
    const QByteArray& pdf() const { return m_pdf; }
    QPdfDocument* document() const { return m_document; }

    QCoro::Task<> print();
    QCoro::Task<> share();

private:
    AppServices& m_services;
    InvoiceDetail m_invoice;
    QByteArray m_pdf;
    QBuffer* m_buffer;
    QPdfDocument* m_document;
    QPdfView* m_view;
    QToolButton* m_printAction = nullptr;
    QToolButton* m_shareAction = nullptr;
    bool m_printing = false;
    bool m_sharing = false;
};

}  // namespace trovel
