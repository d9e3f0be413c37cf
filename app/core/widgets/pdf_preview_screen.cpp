/*
 * Shows a PDF held in memory and runs printing and sharing as coroutines over the same bytes. The
 * bytes feed the buffer, the buffer feeds the document and the document feeds the view, so they
 * are set up in that order and let go in reverse. Each action has its own flag against a second
 * run while the first is pending, but a print and a share may overlap. Either may still be
 * suspended when the screen is destroyed.
 */
#include "core/widgets/pdf_preview_screen.h"

#include "core/async/detach.h"
#include "core/theme/app_theme.h"
#include "core/widgets/screen_title_bar.h"

#include <QBuffer>
#include <QCoro/QCoroFuture>
#include <QPdfDocument>
#include <QPdfView>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

namespace trovel {

namespace {

// Holds an action running for its lifetime and keeps its button disabled meanwhile.
class RunningScope {
public:
    RunningScope(QWidget* screen, bool& flag, QToolButton* button) : m_screen(screen), m_flag(flag), m_button(button)
    {
        m_flag = true;
        if (m_button)
            m_button->setEnabled(false);
    }
    ~RunningScope()
    {
        // The action can finish after the screen is gone. m_flag refers to a member of the screen,
        // so writing it then would touch freed memory.
        if (!m_screen)
            return;
        m_flag = false;
        if (m_button)
            m_button->setEnabled(true);
    }
    // A copy would clear the flag when it went out of scope, while the action was still running.
    RunningScope(const RunningScope&) = delete;
    RunningScope& operator=(const RunningScope&) = delete;

private:
    QPointer<QWidget> m_screen;
    bool& m_flag;
    QPointer<QToolButton> m_button;
};

}  // namespace

PdfPreviewScreen::PdfPreviewScreen(PlatformPlugins platform, PdfPreviewSetup setup, QWidget* parent)
    : QWidget(parent),
      m_platform(platform),
      m_pdf(std::move(setup.pdf)),
      m_fileName(std::move(setup.fileName)),
      m_buffer(new QBuffer(&m_pdf, this)),
      m_document(new QPdfDocument(this)),
      m_view(new QPdfView(this))
{
    AppTheme::fillBackground(this);

    auto* bar = new ScreenTitleBar(setup.title, this);
    // Where the platform has no printing, m_printAction stays null, which RunningScope allows for.
    if (m_platform.printing) {
        m_printAction = bar->addAction(QStringLiteral("print"), QStringLiteral("Print"),
                                       setup.key + QStringLiteral("_print_button"));
        connect(m_printAction, &QToolButton::clicked, this, [this] { detach(print()); });
    }
    if (m_platform.share) {
        m_shareAction = bar->addAction(QStringLiteral("share"), QStringLiteral("Share"),
                                       setup.key + QStringLiteral("_share_button"));
        connect(m_shareAction, &QToolButton::clicked, this, [this] { detach(share()); });
    }

    // Opened before the load, as the document cannot read from a closed device.
    m_buffer->open(QIODevice::ReadOnly);
    m_document->load(m_buffer);
    m_view->setObjectName(setup.key);
    m_view->setDocument(m_document);
    m_view->setPageMode(QPdfView::PageMode::MultiPage);
    m_view->setZoomMode(QPdfView::ZoomMode::FitToWidth);
    m_view->setPageSpacing(16);
    m_view->setDocumentMargins(QMargins(24, 24, 24, 24));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar);
    layout->addWidget(m_view, 1);
}

// Members are destroyed before child widgets and objects, so m_pdf would vanish while the buffer,
// document and view still existed.
PdfPreviewScreen::~PdfPreviewScreen()
{
    // The view reads the document, and the document reads the buffer, until they are let go.
    m_view->setDocument(nullptr);
    m_document->close();
}

QCoro::Task<> PdfPreviewScreen::print()
{
    PrintingPlatform* printing = m_platform.printing;
    // Covers direct calls as well, which a disabled button does not stop.
    if (!printing || m_printing)
        co_return;
    RunningScope running(this, m_printing, m_printAction);
    // These locals live in the coroutine, so the bytes and the name outlast the screen if it
    // closes during the wait. Copying a QByteArray or QString shares its data and is cheap.
    const QByteArray pdf = m_pdf;
    const QString name = m_fileName;
    co_await printing->printPdf(pdf, name);
}

QCoro::Task<> PdfPreviewScreen::share()
{
    SharePlatform* sharing = m_platform.share;
    // A share already under way makes this call end at once, without queueing another.
    if (!sharing || m_sharing)
        co_return;
    RunningScope running(this, m_sharing, m_shareAction);
    const QByteArray pdf = m_pdf;
    const QString name = m_fileName;
    co_await sharing->shareFile(pdf, name, QStringLiteral("application/pdf"));
}

}  // namespace trovel
