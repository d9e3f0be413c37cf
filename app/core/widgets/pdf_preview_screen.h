#pragma once

#include "core/platform/platform_plugins.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QString>
#include <QWidget>

class QBuffer;
class QPdfDocument;
class QPdfView;
class QToolButton;

namespace trovel {

// What a document preview shows and how its parts are named.
struct PdfPreviewSetup {
    QString title;
    QByteArray pdf;
    QString fileName;  // for the print job and the shared file
    // The view's object name; the actions are it followed by "_print_button" and "_share_button".
    QString key;
};

// A PDF document on screen with print and share actions, each shown only when the platform
// offers it. The document prints and shares as it was built, whatever paper the print dialog
// picks. Nothing is returned when it closes.
class PdfPreviewScreen : public QWidget {
    Q_OBJECT
public:
    PdfPreviewScreen(PlatformPlugins platform, PdfPreviewSetup setup, QWidget* parent = nullptr);
    ~PdfPreviewScreen() override;

    const QByteArray& pdf() const { return m_pdf; }
    const QString& fileName() const { return m_fileName; }
    QPdfDocument* document() const { return m_document; }

    QCoro::Task<> print();
    QCoro::Task<> share();

private:
    PlatformPlugins m_platform;
    QByteArray m_pdf;
    QString m_fileName;
    QBuffer* m_buffer;
    QPdfDocument* m_document;
    QPdfView* m_view;
    QToolButton* m_printAction = nullptr;
    QToolButton* m_shareAction = nullptr;
    bool m_printing = false;
    bool m_sharing = false;
};

}  // namespace trovel
