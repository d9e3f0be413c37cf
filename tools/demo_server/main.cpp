// The demo server for the README's run command and end-to-end tests:
//   trovel_demo_server [--port N]   (default 8787; 0 takes a free port)
#include "demo_server.h"
#include "quit_on_signal.h"
#include "startup_banner.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <cstdio>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Trovel demo shop and console API server on loopback"));
    parser.addHelpOption();
    const QCommandLineOption portOption(QStringLiteral("port"),
                                        QStringLiteral("Port to listen on (0 takes a free one)."), QStringLiteral("N"),
                                        QStringLiteral("8787"));
    parser.addOption(portOption);
    // Answers --help and unknown options by itself, by ending the process.
    parser.process(app);

    bool valid = false;
    // valid turns false for text that is not an unsigned number. The upper bound matters because
    // the cast to quint16 below would wrap 65536 to 0, which asks for a free port.
    const uint port = parser.value(portOption).toUInt(&valid);
    if (!valid || port > 65535) {
        std::fprintf(stderr, "demo server: --port takes a number from 0 to 65535\n");
        return 2;
    }

    trovel::demo::DemoServer server;
    // A result of 0 means failure, even when port 0 was asked for.
    if (server.listen(quint16(port)) == 0) {
        std::fprintf(stderr, "demo server: cannot listen on 127.0.0.1:%u\n", port);
        return 1;
    }
    trovel::demo::quitOnTerminationSignals();
    std::fputs(trovel::demo::startupBanner(server.baseUrl(), server.data()).toUtf8().constData(), stdout);
    // Output to a pipe is usually buffered, so without the flush a waiting script might not see
    // the banner while the event loop runs.
    std::fflush(stdout);
    return app.exec();
}
