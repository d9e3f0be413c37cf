// Start-up of Trovel to its painted login screen, against a bare Qt Widgets window with a line
// edit and a button. Each pair starts both programs in turn (the order alternating), each with a
// first-paint probe preloaded; the ratio of each pair's times and the memory each holds at that
// moment are reported as medians.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <vector>

#include <sys/resource.h>

namespace {

struct Start {
    double milliseconds;
    double cpuMilliseconds;  // user and system time of the process: steadier than the wall on a busy machine
    double residentMegabytes;
};

// The processor time of every child process ended and waited for so far.
double childCpuMilliseconds()
{
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    const auto milliseconds = [](const timeval& time) { return time.tv_sec * 1e3 + time.tv_usec / 1e3; };
    return milliseconds(usage.ru_utime) + milliseconds(usage.ru_stime);
}

struct Program {
    QString path;
    QString watchedClass;  // the widget whose first paint ends the start
};

// Starts program in its own empty home, so that every start finds no stored session and a
// local store as the last run left it.
std::optional<Start> startOnce(const Program& program, const QString& probe, const QString& home)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("LD_PRELOAD"), probe);
    environment.insert(QStringLiteral("TROVEL_STARTUP_WATCH"), program.watchedClass);
    environment.insert(QStringLiteral("HOME"), home);
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/data"));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/config"));
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), home + QStringLiteral("/cache"));
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.setStandardErrorFile(QProcess::nullDevice());
    const double cpuBefore = childCpuMilliseconds();
    QElapsedTimer timer;
    timer.start();
    process.start(program.path, {});
    if (!process.waitForFinished(30000)) {
        process.kill();
        process.waitForFinished();
        return std::nullopt;
    }
    const double milliseconds = double(timer.nsecsElapsed()) / 1e6;
    const QList<QByteArray> words = process.readAllStandardOutput().trimmed().split(' ');
    if (words.size() != 2 || words[0] != "painted")
        return std::nullopt;
    return Start{milliseconds, childCpuMilliseconds() - cpuBefore, words[1].toDouble() / 1024};
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

int pairsFrom(const QStringList& arguments)
{
    const qsizetype at = arguments.indexOf(QStringLiteral("--pairs"));
    const int pairs = at >= 0 ? arguments.value(at + 1).toInt() : 0;
    return pairs > 0 ? pairs : 15;
}

}  // namespace

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    const QString folder = QCoreApplication::applicationDirPath();
    const QString probe = folder + QStringLiteral("/libtrovel_startup_probe.so");
    const Program bare{folder + QStringLiteral("/startup_bare_window"), QStringLiteral("QLineEdit")};
    const Program trovel{QStringLiteral(TROVEL_APP_PATH), QStringLiteral("trovel::LoginScreen")};
    const int pairs = pairsFrom(QCoreApplication::arguments());

    QTemporaryDir bareHome;
    QTemporaryDir trovelHome;
    // One start of each first: the files they read come from the page cache from then on.
    if (!startOnce(bare, probe, bareHome.path()) || !startOnce(trovel, probe, trovelHome.path())) {
        std::fprintf(stderr, "startup_bench: a program did not reach its first paint\n");
        return 1;
    }

    std::vector<double> ratios, cpuRatios, bareTimes, trovelTimes, bareCpu, trovelCpu, bareMemory, trovelMemory;
    for (int pair = 0; pair < pairs; ++pair) {
        std::optional<Start> ofBare, ofTrovel;
        if (pair % 2) {
            ofTrovel = startOnce(trovel, probe, trovelHome.path());
            ofBare = startOnce(bare, probe, bareHome.path());
        } else {
            ofBare = startOnce(bare, probe, bareHome.path());
            ofTrovel = startOnce(trovel, probe, trovelHome.path());
        }
        if (!ofBare || !ofTrovel) {
            std::fprintf(stderr, "startup_bench: a program did not reach its first paint\n");
            return 1;
        }
        ratios.push_back(ofTrovel->milliseconds / ofBare->milliseconds);
        cpuRatios.push_back(ofTrovel->cpuMilliseconds / ofBare->cpuMilliseconds);
        bareTimes.push_back(ofBare->milliseconds);
        bareCpu.push_back(ofBare->cpuMilliseconds);
        trovelCpu.push_back(ofTrovel->cpuMilliseconds);
        trovelTimes.push_back(ofTrovel->milliseconds);
        bareMemory.push_back(ofBare->residentMegabytes);
        trovelMemory.push_back(ofTrovel->residentMegabytes);
    }
    std::printf("start to first paint, median of %d pairs:\n", pairs);
    std::printf("  bare Qt window  %8.1f ms wall  %8.1f ms CPU  %6.1f MB resident\n", median(bareTimes),
                median(bareCpu), median(bareMemory));
    std::printf("  Trovel login    %8.1f ms wall  %8.1f ms CPU  %6.1f MB resident\n", median(trovelTimes),
                median(trovelCpu), median(trovelMemory));
    std::printf("start-up ratio %.2f (goal <= 2.00; CPU time %.2f), memory +%.1f MB (goal <= 30)\n", median(ratios),
                median(cpuRatios), median(trovelMemory) - median(bareMemory));
    return 0;
}
