// Preloaded into a program under measurement: once a widget of the watched class, or one inside
// it, has been painted, prints the process's resident memory and ends the process at once.
#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace {

// The resident set in kilobytes, from /proc (VmRSS).
long residentKilobytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (QByteArray line = status.readLine(); !line.isEmpty(); line = status.readLine()) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    }
    return -1;
}

class FirstPaintWatcher : public QObject {
public:
    explicit FirstPaintWatcher(QByteArray watchedClass) : m_watchedClass(std::move(watchedClass)) {}

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!m_seen && event->type() == QEvent::Paint && withinWatched(watched)) {
            m_seen = true;
            // The rest of the window is painted in the same pass: report once it is over.
            QTimer::singleShot(0, [] {
                std::printf("painted %ld\n", residentKilobytes());
                std::fflush(stdout);
                _exit(0);
            });
        }
        return false;
    }

private:
    // A widget that paints nothing of its own gets no paint event: what is painted inside it counts.
    bool withinWatched(const QObject* object) const
    {
        for (; object; object = object->parent()) {
            if (object->inherits(m_watchedClass.constData()))
                return true;
        }
        return false;
    }

    QByteArray m_watchedClass;
    bool m_seen = false;
};

void watchFirstPaint()
{
    const QByteArray watchedClass = qgetenv("TROVEL_STARTUP_WATCH");
    if (!watchedClass.isEmpty())
        QCoreApplication::instance()->installEventFilter(new FirstPaintWatcher(watchedClass));
}

// Runs as the library is loaded, before the program's main: the watcher goes in as the
// application object is made.
[[gnu::constructor]] void registerWatcher()
{
    qAddPreRoutine(watchFirstPaint);
}

}  // namespace
