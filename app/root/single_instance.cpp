#include "root/single_instance.h"

#include "core/theme/app_colors.h"
#include "core/widgets/styled_label.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include <chrono>

namespace trovel {

namespace {

const QString alreadyRunningText = QStringLiteral("Trovel is already running");
// Long enough to read the notice before the window goes.
constexpr std::chrono::seconds noticeTime(3);

}  // namespace

InstanceLock claimSingleInstance(const QString& lockPath)
{
    QDir().mkpath(QFileInfo(lockPath).absolutePath());
    auto file = std::make_unique<QLockFile>(lockPath);
    // Held for the life of the program: only an owner that is gone makes it stale, never age.
    file->setStaleLockTime(0);
    if (file->tryLock(0))
        return {std::move(file), false};
    if (file->error() == QLockFile::LockFailedError)
        return {nullptr, true};
    qWarning().noquote() << "Single instance: cannot write the lock file" << lockPath;
    return {};
}

void endAsSecondInstance(QWidget* view)
{
    qInfo().noquote() << alreadyRunningText;
    if (view) {
        auto* layout = new QVBoxLayout(view);
        layout->addWidget(styledLabel(alreadyRunningText, 18, QFont::DemiBold, AppColors::mainText, view), 0,
                          Qt::AlignCenter);
    }
    QTimer::singleShot(noticeTime, QCoreApplication::instance(), [] { QCoreApplication::exit(0); });
}

}  // namespace trovel
