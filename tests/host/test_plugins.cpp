// The platform plug-ins on Qt: connectivity kinds, the share sheet's save dialog, printing PDF
// pages and URL launching.

#include "connectivity/connection_kinds.h"
#include "printing/dialog_printing.h"
#include "printing/pdf_printer.h"
#include "share/save_dialog_share.h"
#include "url_launcher/desktop_url_launcher.h"

#include <QApplication>
#include <QBuffer>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QPainter>
#include <QPdfDocument>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <stdexcept>

namespace trovel {

namespace {

using Reachability = QNetworkInformation::Reachability;
using Medium = QNetworkInformation::TransportMedium;

// Builds the document in memory. The painter starts on page one, so newPage is called only between
// pages: for 3 pages it runs twice, before "Page 2" and "Page 3".
QByteArray pdfWithPages(int pages)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setPageSize(QPageSize(QPageSize::A5));
    QPainter painter(&writer);
    for (int page = 0; page < pages; ++page) {
        if (page > 0)
            writer.newPage();
        painter.drawText(100, 100, QStringLiteral("Page %1").arg(page + 1));
    }
    // Ending the painter completes the PDF. It has to happen before the return, while the writer
    // and buffer still exist, or bytes would lack the closing part of the file.
    painter.end();
    return bytes;
}

// Gives -1 for a file that is missing or does not load, so it can't be mistaken for a page count.
int pageCountOf(const QString& path)
{
    QPdfDocument document;
    document.load(path);
    return document.status() == QPdfDocument::Status::Ready ? document.pageCount() : -1;
}

// Finds a dialog that the code under test opened without handing it out. Hidden ones are passed
// over, since a closed dialog can still be among the top-level widgets. Returns null when none is
// showing; the caller does not own the result.
template <typename Dialog>
Dialog* openDialog()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* dialog = qobject_cast<Dialog*>(widget); dialog && dialog->isVisible())
            return dialog;
    }
    return nullptr;
}

}  // namespace

// Stands in for the desktop's URL handling. QDesktopServices calls the slot by its name, so open
// must remain a slot taking one QUrl.
class UrlRecorder : public QObject {
    Q_OBJECT

public:
    QList<QUrl> opened;

public Q_SLOTS:
    void open(const QUrl& url) { opened.append(url); }
};

class TestPlugins : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_folder;

private Q_SLOTS:
    void initTestCase()
    {
        // Has to be set before a dialog is opened: the share test expects the Downloads folder
        // inside m_folder, not in the real home.
        qputenv("HOME", m_folder.path().toUtf8());
        QVERIFY(QDir(m_folder.path()).mkpath("Downloads"));
    }

    // Runs after each test, even a failed one. A failed check returns early and may leave its
    // dialog open, and openDialog in the next test could then pick up the wrong one.
    void cleanup()
    {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* dialog = qobject_cast<QDialog*>(widget))
                dialog->reject();
        }
    }

    void connectionKinds_data()
    {
        QTest::addColumn<Reachability>("reachability");
        QTest::addColumn<Medium>("medium");
        QTest::addColumn<QList<ConnectionKind>>("kinds");
        // Reachability wins over the medium: WiFi is reported, yet the result is none.
        QTest::newRow("disconnected") << Reachability::Disconnected << Medium::WiFi
                                      << QList{ConnectionKind::none};
        QTest::newRow("online wifi") << Reachability::Online << Medium::WiFi << QList{ConnectionKind::wifi};
        // Local, and Site below, count as connected although neither means that the internet is
        // reachable.
        QTest::newRow("local ethernet") << Reachability::Local << Medium::Ethernet
                                        << QList{ConnectionKind::ethernet};
        QTest::newRow("cellular") << Reachability::Online << Medium::Cellular << QList{ConnectionKind::mobile};
        QTest::newRow("bluetooth") << Reachability::Site << Medium::Bluetooth
                                   << QList{ConnectionKind::bluetooth};
        QTest::newRow("medium unknown") << Reachability::Online << Medium::Unknown
                                        << QList{ConnectionKind::other};
        // Unknown reachability is not taken for disconnected, so the result is other and not none.
        QTest::newRow("nothing known") << Reachability::Unknown << Medium::Unknown
                                       << QList{ConnectionKind::other};
    }

    void connectionKinds()
    {
        QFETCH(Reachability, reachability);
        QFETCH(Medium, medium);
        QFETCH(QList<ConnectionKind>, kinds);
        // The qualified name is needed because this test method hides the free function of the
        // same name.
        QCOMPARE(trovel::connectionKinds(reachability, medium), kinds);
    }

    void shareOffersTheNameInDownloadsAndSavesWhereChosen()
    {
        SaveDialogShare share;
        // The call returns while the dialog is still open, so the test can play the user and the
        // future reports the outcome afterwards.
        QFuture<QString> shared = share.shareFile("a,b\r\n1,2\r\n", "stock_count.csv", "text/csv");
        auto* dialog = openDialog<QFileDialog>();
        QVERIFY(dialog);
        QCOMPARE(dialog->acceptMode(), QFileDialog::AcceptSave);
        QCOMPARE(dialog->selectedFiles().value(0), m_folder.filePath("Downloads/stock_count.csv"));
        QVERIFY(dialog->selectedNameFilter().contains("*.csv"));
        QVERIFY(!shared.isFinished());

        const QString chosen = m_folder.filePath("chosen.csv");
        dialog->selectFile(chosen);
        // QFileDialog makes accept protected, while QDialog has it public. The call is virtual, so
        // the file dialog's own version still runs.
        static_cast<QDialog*>(dialog)->accept();
        // QTRY_VERIFY keeps the event loop turning, which lets a future that finishes later get
        // there.
        QTRY_VERIFY(shared.isFinished());
        QCOMPARE(shared.result(), QDir::toNativeSeparators(chosen));
        QFile file(chosen);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The file is read without text mode, so all ten bytes count, including both CR LF pairs;
        // a changed line ending would fail here.
        QCOMPARE(file.readAll(), QByteArray("a,b\r\n1,2\r\n"));
    }

    void shareEndsQuietlyWhenDismissed()
    {
        SaveDialogShare share;
        QFuture<QString> shared = share.shareFile("x", "dismissed.csv", "text/csv");
        auto* dialog = openDialog<QFileDialog>();
        QVERIFY(dialog);
        dialog->reject();
        QTRY_VERIFY(shared.isFinished());
        // Dismissal is a normal end: the result is an empty path and no exception.
        QCOMPARE(shared.result(), QString());
        QVERIFY(!QFile::exists(dialog->selectedFiles().value(0)));
    }

    void shareReportsAFileThatCannotBeWritten()
    {
        SaveDialogShare share;
        QFuture<QString> shared = share.shareFile("x", "x.csv", "text/csv");
        auto* dialog = openDialog<QFileDialog>();
        QVERIFY(dialog);
        // The parent folders don't exist, so the file can't be created there.
        dialog->selectFile(m_folder.filePath("no/such/folder/x.csv"));
        static_cast<QDialog*>(dialog)->accept();
        QTRY_VERIFY(shared.isFinished());
        // A future that holds an exception also counts as finished; waitForFinished is what
        // rethrows it.
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, shared.waitForFinished());
    }

    void printsEveryPage()
    {
        QPrinter printer;
        // PDF output sends the pages to a file, so no real printer is needed and the result can be
        // counted.
        printer.setOutputFormat(QPrinter::PdfFormat);
        const QString output = m_folder.filePath("printed.pdf");
        printer.setOutputFileName(output);
        printPdfPages(pdfWithPages(3), printer);
        QCOMPARE(pageCountOf(output), 3);
    }

    void refusesToPrintWhatIsNotAPdf()
    {
        QPrinter printer;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(m_folder.filePath("never.pdf"));
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, printPdfPages("not a pdf", printer));
    }

    void printingEndsWhenTheDialogIsCancelled()
    {
        DialogPrinting printing;
        QFuture<void> printed = printing.printPdf(pdfWithPages(1), "Invoice_INV-1.pdf");
        auto* dialog = openDialog<QPrintDialog>();
        QVERIFY(dialog);
        // The document name has to be on the printer already while the dialog is showing.
        QCOMPARE(dialog->printer()->docName(), QStringLiteral("Invoice_INV-1.pdf"));
        QVERIFY(!printed.isFinished());
        dialog->reject();
        QTRY_VERIFY(printed.isFinished());
        // Would rethrow a stored exception, so this line checks that cancelling is not reported as
        // an error.
        printed.waitForFinished();
    }

    void launchesUrlsThroughTheDesktop()
    {
        UrlRecorder recorder;
        // A scheme of the test's own keeps the launch inside this process, where the recorder
        // receives it.
        QDesktopServices::setUrlHandler("trovel-test", &recorder, "open");
        DesktopUrlLauncher launcher;
        QVERIFY(launcher.launch(QUrl("trovel-test://shop/help?x=1")));
        QCOMPARE(recorder.opened, QList<QUrl>{QUrl("trovel-test://shop/help?x=1")});
        // The handler refers to the local recorder, so it is removed before the recorder goes out
        // of scope.
        QDesktopServices::unsetUrlHandler("trovel-test");
    }
};

}  // namespace trovel

// The dialogs are widgets and need the QApplication that this macro creates; the guiless variant
// would not do.
QTEST_MAIN(trovel::TestPlugins)
#include "test_plugins.moc"
