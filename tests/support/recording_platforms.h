#pragma once

#include "core/platform/printing_platform.h"
#include "core/platform/share_platform.h"

#include <QByteArray>
#include <QFuture>
#include <QPromise>
#include <QString>

#include <exception>
#include <memory>
#include <stdexcept>

namespace trovel::test {

// A share sheet that records what it was handed. It stays open until close() or fail(), unless
// closesAtOnce is set: then it closes as soon as it opens, failing with failWith when that is set,
// else answering savedTo (empty by default: nothing saved).
class RecordingShare : public SharePlatform {
public:
    QFuture<QString> shareFile(const QByteArray& content, const QString& fileName, const QString& mimeType) override
    {
        this->content = content;
        this->fileName = fileName;
        this->mimeType = mimeType;
        ++calls;
        m_promise = std::make_unique<QPromise<QString>>();
        m_promise->start();
        QFuture<QString> future = m_promise->future();
        if (closesAtOnce) {
            if (failWith)
                fail(failWith);
            else
                close(savedTo);
        }
        return future;
    }
    // Closes the sheet, answering path as where the file was saved.
    void close(const QString& path = QString())
    {
        m_promise->addResult(path);
        m_promise->finish();
    }
    void fail(const char* message)
    {
        m_promise->setException(std::make_exception_ptr(std::runtime_error(message)));
        m_promise->finish();
    }

    QByteArray content;
    QString fileName;
    QString mimeType;
    int calls = 0;
    bool closesAtOnce = false;
    const char* failWith = nullptr;
    QString savedTo;

private:
    std::unique_ptr<QPromise<QString>> m_promise;
};

// A printer that records the document and the job name and is done at once.
class RecordingPrinting : public PrintingPlatform {
public:
    QFuture<void> printPdf(const QByteArray& pdf, const QString& jobName) override
    {
        this->pdf = pdf;
        this->jobName = jobName;
        ++calls;
        QPromise<void> promise;
        promise.start();
        promise.finish();
        return promise.future();
    }

    QByteArray pdf;
    QString jobName;
    int calls = 0;
};

}  // namespace trovel::test
