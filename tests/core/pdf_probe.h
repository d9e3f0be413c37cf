#pragma once

#include "built_path.h"

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

namespace trovel::test {

// A PDF written to a temporary folder and read back with poppler's command-line tools.
class PdfProbe {
public:
    explicit PdfProbe(const QByteArray& bytes)
    {
        m_path = m_dir.filePath(QStringLiteral("document.pdf"));
        QFile file(m_path);
        if (file.open(QIODevice::WriteOnly))
            file.write(bytes);
    }

    const QString& path() const { return m_path; }

    // The output of a poppler tool run on the file; empty with a warning when it fails.
    QString run(const QString& tool, QStringList arguments) const
    {
        QString output;
        QString failure;
        if (!execute(tool, std::move(arguments), output, failure))
            qWarning().noquote() << failure;
        return output;
    }

    QString info() const { return run(QStringLiteral("pdfinfo"), {m_path}); }
    QString fonts() const { return run(QStringLiteral("pdffonts"), {m_path}); }
    QString images() const { return run(QStringLiteral("pdfimages"), {QStringLiteral("-list"), m_path}); }

    int pages() const
    {
        for (const QString& line : info().split(u'\n')) {
            if (line.startsWith(QStringLiteral("Pages:")))
                return line.mid(6).trimmed().toInt();
        }
        return 0;
    }

    // The text of one page (0: all pages), optionally keeping the layout.
    QString text(int page = 0, bool layout = false) const
    {
        QStringList arguments;
        if (layout)
            arguments << QStringLiteral("-layout");
        if (page > 0)
            arguments << QStringLiteral("-f") << QString::number(page) << QStringLiteral("-l") << QString::number(page);
        arguments << m_path << QStringLiteral("-");
        return run(QStringLiteral("pdftotext"), arguments);
    }

    struct Word {
        QString text;
        double x;  // left edge, points from the left of the page
        double y;  // top edge, points from the top of the page
        double right;
        double bottom;
    };

    // The words of one page with where they stand.
    QList<Word> words(int page) const
    {
        const QString html = run(QStringLiteral("pdftotext"),
                                 {QStringLiteral("-bbox"), QStringLiteral("-f"), QString::number(page),
                                  QStringLiteral("-l"), QString::number(page), m_path, QStringLiteral("-")});
        static const QRegularExpression wordTag(QStringLiteral(
            "<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>"));
        QList<Word> found;
        for (auto match = wordTag.globalMatch(html); match.hasNext();) {
            const auto hit = match.next();
            found.append({hit.captured(5), hit.captured(1).toDouble(), hit.captured(2).toDouble(),
                          hit.captured(3).toDouble(), hit.captured(4).toDouble()});
        }
        return found;
    }

    // A page rendered at `scale` pixels per point (one by default). It is drawn in the probe's
    // own folder, so no picture of an earlier run or table row can stand in for it, and then
    // kept as a PNG in the build tree for a reviewer. A failure fails the running test.
    QImage render(int page, const QString& name, int scale = 1) const
    {
        const QString prefix = m_dir.filePath(name);
        const QString drawn = prefix + QStringLiteral(".png");
        QFile::remove(drawn);
        QString output;
        QString failure;
        if (!execute(QStringLiteral("pdftoppm"),
                     {QStringLiteral("-png"), QStringLiteral("-r"), QString::number(72 * scale), QStringLiteral("-f"),
                      QString::number(page), QStringLiteral("-l"), QString::number(page),
                      QStringLiteral("-singlefile"), m_path, prefix},
                     output, failure)) {
            QTest::qFail(qPrintable(failure), __FILE__, __LINE__);
            return {};
        }
        const QImage image(drawn);
        const QString kept = trovel::test::screenshotFolder().filePath(name + QStringLiteral(".png"));
        QFile::remove(kept);
        if (image.isNull() || !QFile::copy(drawn, kept)) {
            QTest::qFail(qPrintable(QStringLiteral("Page %1 was not rendered to %2").arg(page).arg(kept)), __FILE__,
                         __LINE__);
            return {};
        }
        return image;
    }

private:
    // Runs a tool on the file: true with its output, or false with why it failed.
    static bool execute(const QString& tool, QStringList arguments, QString& output, QString& failure)
    {
        QProcess process;
        process.start(tool, arguments);
        if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit
            || process.exitCode() != 0) {
            failure = tool + QStringLiteral(" failed: ") + QString::fromUtf8(process.readAllStandardError())
                      + process.errorString();
            return false;
        }
        output = QString::fromUtf8(process.readAllStandardOutput());
        return true;
    }

    QTemporaryDir m_dir;
    QString m_path;
};

}  // namespace trovel::test
