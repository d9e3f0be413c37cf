// Runs every fuzz target over each file of its corpus folder (<corpus>/<target>/), as the fuzzers
// would, so the inputs they found keep being checked by the ordinary build.
#include <QDir>
#include <QFile>

#include <cstddef>
#include <cstdint>
#include <cstdio>

#define REPLAY_TARGET(name) extern "C" int replay_##name(const std::uint8_t* data, std::size_t size);
#include "replay_targets.inc"
#undef REPLAY_TARGET

namespace {

struct Target {
    const char* name;
    int (*run)(const std::uint8_t*, std::size_t);
};

const Target targets[] = {
#define REPLAY_TARGET(name) {#name, replay_##name},
#include "replay_targets.inc"
#undef REPLAY_TARGET
};

}  // namespace

int main(int argc, char* argv[])
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz_corpus_replay CORPUS_FOLDER\n");
        return 2;
    }
    const QDir corpus(QString::fromLocal8Bit(argv[1]));
    int failures = 0;
    for (const Target& target : targets) {
        const QDir folder(corpus.filePath(QString::fromLatin1(target.name)));
        const QStringList files = folder.entryList(QDir::Files, QDir::Name);
        // A target with no inputs would pass without checking anything.
        if (files.isEmpty()) {
            std::fprintf(stderr, "%s: no corpus in %s\n", target.name, qPrintable(folder.path()));
            ++failures;
            continue;
        }
        for (const QString& name : files) {
            QFile file(folder.filePath(name));
            if (!file.open(QIODevice::ReadOnly)) {
                std::fprintf(stderr, "%s: cannot read %s\n", target.name, qPrintable(name));
                ++failures;
                continue;
            }
            const QByteArray input = file.readAll();
            target.run(reinterpret_cast<const std::uint8_t*>(input.constData()), std::size_t(input.size()));
        }
        std::printf("%s: %lld inputs\n", target.name, static_cast<long long>(files.size()));
    }
    return failures == 0 ? 0 : 1;
}
