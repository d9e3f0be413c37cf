/*
 * Replaces a damaged store by a fresh one in steps that can be resumed, with a marker file as the
 * record of how far it got. A new recovery and a resumed one run through the same function, which
 * enters at the marker's step and carries on to the last. The marker for a step is written before
 * that step touches a file, and moves and removals of store files pass over those already gone, so
 * a step can be entered twice. A failed step throws with the marker still there for the next
 * start.
 */
#include "core/local/store_recovery.h"

#include "core/json/json.h"
#include "core/json/json_read.h"
#include "core/local/outbox_salvage.h"

#include <QFile>
#include <QSaveFile>

#include <algorithm>
#include <iterator>
#include <stdexcept>

namespace trovel {

namespace {

enum class RecoveryStep { building, movingAside, placing };

// Indexed by RecoveryStep, so both lists must keep the same order. These words are saved in
// markers: renaming one makes a marker already on disk unreadable.
const char* const stepNames[] = {"building", "moving aside", "placing"};

// The main file comes last: while it is still at the source, the move has not finished.
const QString storeFileSuffixes[] = {QStringLiteral("-wal"), QStringLiteral("-shm"), QStringLiteral("-journal"),
                                     QString()};

QString markerPath(const QString& filePath)
{
    return filePath + QStringLiteral(".recovery");
}

QString freshPath(const QString& filePath)
{
    return filePath + QStringLiteral(".recovering");
}

std::runtime_error storeFault(const std::string& what, const QString& path)
{
    return std::runtime_error("Local store: " + what + " " + path.toStdString());
}

// The counts hold their defaults until building is done. From then on the marker carries them, so
// a resumed recovery can report them without salvaging again.
struct Marker {
    RecoveryStep step = RecoveryStep::building;
    DamagedStoreRecovery recovery;  // its keptFile is the aside path, named before anything moves
};

void writeMarker(const QString& filePath, const Marker& marker)
{
    Json saved = Json::object();
    saved["step"] = stepNames[int(marker.step)];
    saved["aside"] = toStd(marker.recovery.keptFile);
    saved["carried"] = marker.recovery.carriedSales;
    saved["unreadable"] = marker.recovery.unreadableSales;
    saved["fully_listed"] = marker.recovery.fullyListed;
    const QByteArray bytes = toJsonBytes(saved);
    // QSaveFile writes to a temporary file and puts it in place at commit, so a cut or a failed
    // write leaves the previous marker whole.
    QSaveFile file(markerPath(filePath));
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw storeFault("cannot write the recovery marker", markerPath(filePath));
}

// Gives nullopt only when no marker exists. One that cannot be read throws instead of counting as
// absent, since the store's files may be halfway through a move.
std::optional<Marker> readMarker(const QString& filePath)
{
    QFile file(markerPath(filePath));
    if (!file.exists())
        return std::nullopt;
    if (!file.open(QIODevice::ReadOnly))
        throw storeFault("cannot read the recovery marker", markerPath(filePath));
    const Json saved = Json::parse(file.readAll().toStdString(), nullptr, /*allow_exceptions=*/false);
    try {
        Marker marker;
        const QString step = requireString(saved, "step");
        const auto named = std::find_if(std::begin(stepNames), std::end(stepNames),
                                        [&step](const char* name) { return step == QLatin1String(name); });
        if (named == std::end(stepNames))
            throw ReadError("A recovery marker names no step");
        // The position in stepNames is the enum's value: "placing" is found at index 2, which is
        // RecoveryStep::placing.
        marker.step = RecoveryStep(named - std::begin(stepNames));
        marker.recovery.keptFile = requireString(saved, "aside");
        marker.recovery.carriedSales = int(requireInt(saved, "carried"));
        marker.recovery.unreadableSales = int(requireInt(saved, "unreadable"));
        marker.recovery.fullyListed = requireBool(saved, "fully_listed");
        return marker;
    } catch (const ReadError&) {
        // Left as it is, with every file it names: a person has to look.
        throw storeFault("cannot read the recovery marker", markerPath(filePath));
    }
}

bool sameBytes(const QString& a, const QString& b)
{
    QFile first(a);
    QFile second(b);
    // A file that cannot be opened counts as different, so moveFile throws and does not remove its
    // source.
    if (!first.open(QIODevice::ReadOnly) || !second.open(QIODevice::ReadOnly) || first.size() != second.size())
        return false;
    while (!first.atEnd()) {
        // Compared in pieces of 65536 bytes to keep memory small: a file of 150000 bytes takes
        // three reads, the last of 18928.
        if (first.read(1 << 16) != second.read(1 << 16))
            return false;
    }
    return true;
}

// Moves what is still at `from`: a file moved before a cut-short step is not there any more, and
// one left at both names (a rename made as a link, then an unlink) is the same file twice.
void moveFile(const RecoverySeams& seams, const QString& from, const QString& to)
{
    if (!QFile::exists(from))
        return;
    if (QFile::exists(to)) {
        // The source is removed only once its bytes have proved equal to the target's. Otherwise
        // both files stay and the recovery stops.
        if (!sameBytes(from, to) || !QFile::remove(from))
            throw storeFault("cannot move " + from.toStdString() + " onto the file already at", to);
    } else if (!(seams.rename ? seams.rename(from, to) : QFile::rename(from, to))) {
        throw storeFault("cannot move " + from.toStdString() + " to", to);
    }
    if (seams.afterEachChange)
        seams.afterEachChange();
}

void moveStoreFiles(const RecoverySeams& seams, const QString& from, const QString& to)
{
    for (const QString& suffix : storeFileSuffixes)
        moveFile(seams, from + suffix, to + suffix);
}

// The side files go with the main one, because a leftover "-wal" could be taken as belonging to
// the new store made under the same name.
void removeStoreFiles(const QString& filePath)
{
    for (const QString& suffix : storeFileSuffixes) {
        if (QFile::exists(filePath + suffix) && !QFile::remove(filePath + suffix))
            throw storeFault("cannot remove", filePath + suffix);
    }
}

// Call this once the work of the step before is complete: after it, a restart no longer repeats
// that work.
void advance(const QString& filePath, Marker& marker, RecoveryStep step, const RecoverySeams& seams)
{
    marker.step = step;
    writeMarker(filePath, marker);
    if (seams.afterEachChange)
        seams.afterEachChange();
}

// Runs the recovery from the step the marker names to its end.
DamagedStoreRecovery goOn(const QString& filePath, Marker marker, const FreshStoreMaker& make,
                          const RecoverySeams& seams)
{
    if (marker.step == RecoveryStep::building) {
        // Whatever an earlier attempt left of the fresh store is incomplete; the damaged file is whole.
        removeStoreFiles(freshPath(filePath));
        const SalvagedOutbox salvaged = salvageOutbox(filePath);
        make(freshPath(filePath), salvaged);
        if (seams.afterEachChange)
            seams.afterEachChange();
        // Filled in before advance, which saves them: with 5 rows salvaged and 1 unreadable, the
        // next marker says 5 and 1.
        marker.recovery.carriedSales = int(salvaged.rows.size());
        marker.recovery.unreadableSales = salvaged.unreadable;
        marker.recovery.fullyListed = salvaged.fullyListed;
        advance(filePath, marker, RecoveryStep::movingAside, seams);
    }
    // Not an else: advance has just changed marker.step, so a recovery that began with building
    // falls into this step too.
    if (marker.step == RecoveryStep::movingAside) {
        moveStoreFiles(seams, filePath, marker.recovery.keptFile);
        advance(filePath, marker, RecoveryStep::placing, seams);
    }
    moveStoreFiles(seams, freshPath(filePath), filePath);
    // Removed last. If the program ends just before this, the next start finds the placing step,
    // has nothing left to move and removes the marker then.
    if (!QFile::remove(markerPath(filePath)))
        throw storeFault("cannot remove the recovery marker", markerPath(filePath));
    if (seams.afterEachChange)
        seams.afterEachChange();
    return marker.recovery;
}

// "<name>.damaged-<yyyyMMdd-HHmmss>", with a count after it when a file of that name is there.
QString asidePath(const QString& filePath, const QDateTime& now)
{
    const QString stamped = filePath + QStringLiteral(".damaged-") + now.toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString path = stamped;
    // The "-wal" name is checked too, since a side file left there would stand in the way of the
    // one to be moved. If the stamped name is taken, "-2" is tried, then "-3".
    for (int n = 2; QFile::exists(path) || QFile::exists(path + QStringLiteral("-wal")); ++n)
        path = stamped + QStringLiteral("-%1").arg(n);
    return path;
}

}  // namespace

DamagedStoreRecovery recoverDamagedStore(const QString& filePath, const QDateTime& now, const FreshStoreMaker& make,
                                         const RecoverySeams& seams)
{
    Marker marker;
    // `now` is used this once. A resumed recovery takes the path from the marker, so files moved
    // before and after a cut end up under one name.
    marker.recovery.keptFile = asidePath(filePath, now);
    advance(filePath, marker, RecoveryStep::building, seams);
    return goOn(filePath, std::move(marker), make, seams);
}

std::optional<DamagedStoreRecovery> finishCutShortRecovery(const QString& filePath, const FreshStoreMaker& make,
                                                           const RecoverySeams& seams)
{
    std::optional<Marker> marker = readMarker(filePath);
    if (!marker)
        return std::nullopt;
    return goOn(filePath, std::move(*marker), make, seams);
}

void takeUnplacedFreshStore(const QString& filePath)
{
    // With a marker present the fresh store may be incomplete, so it is left to
    // finishCutShortRecovery. The main file moves last, so a move cut short here still meets this
    // condition at the next start and is finished then.
    if (!QFile::exists(filePath) && QFile::exists(freshPath(filePath)) && !QFile::exists(markerPath(filePath)))
        moveStoreFiles({}, freshPath(filePath), filePath);
}

}  // namespace trovel
