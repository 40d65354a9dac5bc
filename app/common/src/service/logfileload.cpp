/*
 * Turns a log file on disk into ring columns in two stages. prepare checks the head, reads the
 * whole image and either opens it as log22 and indexes it, or parses it as DLF; the outcome
 * travels in a Prepared, whose kind decides what later steps may touch. buildRing then walks the
 * decoded rows, filters them and replaces the decoded log in that Prepared with the finished ring.
 * columnIds and lowpassConstants are meant to run between the two, because the constants must be
 * in column order. Cancelling is polled between steps in both stages.
 */
#include "logfileload.h"

#include "channelfilter.h"
#include "channellookup.h"
#include "legacydlf.h"
#include "log22.h"
#include "logfileprogress.h"

#include <QCoreApplication>
#include <QFile>
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>
#include <unordered_map>
#include <unordered_set>

namespace {

// The texts keep the context they have always been translated under.
QString tr(const char *text)
{
    return QCoreApplication::translate("DataLogger", text);
}

bool cancelled(const std::atomic<bool> *cancel)
{
    // Relaxed order is enough, as the flag only asks to stop and publishes no other data. A null
    // pointer means the work cannot be cancelled.
    return cancel && cancel->load(std::memory_order_relaxed);
}

// Marks a cell for which the file holds no sample.
constexpr float NaN = std::numeric_limits<float>::quiet_NaN();

// Counts the rows whose time lies before the previous row's; equal times do not count. Times 5, 7,
// 3, 4, 1 give 2.
int countDescents(const std::vector<TimestampMs> &times)
{
    int descents = 0;
    for (std::size_t i = 1; i < times.size(); ++i)
        descents += times[i] < times[i - 1] ? 1 : 0;
    return descents;
}

} // namespace

std::vector<ZelkorId::Raw> LogFileLoad::columnIds(const Prepared &load)
{
    // These ids ascend, which the binary search in buildRing needs. DLF ids keep the file's order
    // instead and may repeat.
    if (load.kind == Prepared::Log22)
        return load.index.ids;
    std::vector<ZelkorId::Raw> ids;
    if (load.kind == Prepared::Dlf && load.dlf) {
        ids.reserve(load.dlf->channels.size());
        for (const DataLogChannel &channel : load.dlf->channels)
            ids.push_back(channel.id);
    }
    return ids;
}

std::vector<double> LogFileLoad::lowpassConstants(const ChannelLookup *catalogue,
                                                  const std::vector<ZelkorId::Raw> &ids)
{
    // A constant of 0 means unfiltered: buildRing only runs the filter where the constant is above
    // 0.
    std::vector<double> constants(ids.size(), 0.0);
    if (catalogue) {
        for (std::size_t c = 0; c < ids.size(); ++c)
            constants[c] = catalogue->lowpassFilterParameters(ZelkorId(ids[c]));
    }
    return constants;
}

bool LogFileLoad::canOpen(const QString &path, QString *error)
{
    // The handle closes on return, so a later prepare opens the file anew and can still be
    // refused.
    QFile file(path);
    if (file.open(QIODevice::ReadOnly))
        return true;
    if (error)
        *error = tr("Cannot open %1: %2").arg(path, file.errorString());
    return false;
}

LogFileLoad::Prepared LogFileLoad::prepare(const QString &path, LogFileProgress *progress,
                                           const std::atomic<bool> *cancel)
{
    // The kind starts as Unreadable, so the early returns below only have to set the error.
    Prepared load;
    load.path = path;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        load.error = tr("Cannot open %1: %2").arg(path, file.errorString());
        return load;
    }
    // Taken once and used as the expected length throughout: a file that shrinks during the read
    // fails the length check after the loop, and bytes appended later are not read.
    const qint64 size = file.size();
    load.size = size;
    if (size <= 0) {
        load.error = tr("%1 is empty").arg(path);
        return load;
    }
    // Records the outcome and returns a copy of load, so that "return refuse(...)" ends prepare
    // with path and size still filled in.
    const auto refuse = [&](Prepared::Kind kind, const QString &why, const char *detail = "") {
        load.kind = kind;
        load.error = why;
        load.detail = detail;
        return load;
    };
    if (size > MaxLogFileSize)
        return refuse(Prepared::Foreign, tr("%1 is not a log file").arg(path),
                      "(larger than any log)");
    // The first bytes decide whether the rest is worth reading: a large file that is no log costs
    // one read of a few kilobytes, not a gigabyte read and unpacked.
    std::uint8_t head[legacydlf::HeadBytes];
    // A file shorter than HeadBytes is judged on all the bytes it has.
    const std::size_t headLength = std::size_t(std::min<qint64>(size, qint64(sizeof head)));
    if (file.read(reinterpret_cast<char *>(head), qint64(headLength)) != qint64(headLength))
        return refuse(Prepared::Unreadable, tr("Cannot read %1: %2").arg(path, file.errorString()));
    const bool isLog22 = log22::hasMagic(head, headLength);
    if (isLog22 && !log22::plausibleFile(head, headLength, std::uint64_t(size)))
        return refuse(Prepared::Invalid, tr("%1 is a damaged log file").arg(path));
    if (!isLog22 && !legacydlf::plausibleFile(head, headLength, std::uint64_t(size)))
        return refuse(Prepared::Foreign, tr("%1 is not a log file").arg(path),
                      "(no DLF segment table that fits the file)");
    // The rest goes straight into the buffer the log keeps: a log may be close to a gigabyte, and
    // a second copy of it would double the load's peak memory. In steps, to tell how far it got.
    constexpr qint64 Step = qint64(16) << 20;
    std::vector<std::uint8_t> image(static_cast<std::size_t>(size));
    std::memcpy(image.data(), head, headLength);
    if (progress) {
        // Read, decode and index, then the ring's build (buildRing): a third each.
        progress->begin(size * 3);
        progress->add(qint64(headLength));
    }
    // The head is already in the image, so reading goes on behind it. With the head's units added
    // above, the loop's units sum to exactly size, the first third of the progress.
    qint64 got = qint64(headLength);
    while (got < qint64(image.size())) {
        // Checked once per step, so a cancel waits for at most one read of 16 MiB.
        if (cancelled(cancel))
            return refuse(Prepared::Unreadable, QStringLiteral("cancelled")); // seen by none
        // A 40 MiB file takes three reads after the head: 16 MiB, 16 MiB and what is left.
        const qint64 n = file.read(reinterpret_cast<char *>(image.data()) + got,
                                   std::min(Step, qint64(image.size()) - got));
        // Both a read error and an early end of file stop the loop; got then stays below size and
        // the check below reports it.
        if (n <= 0)
            break;
        got += n;
        if (progress)
            progress->add(n);
    }
    if (got != size)
        return refuse(Prepared::Unreadable, tr("Cannot read %1: %2").arg(path, file.errorString()));
    file.close();

    if (log22::hasMagic(image.data(), image.size())) {
        // The image is moved, not copied, so it must not be used after this line.
        load.log = std::make_shared<log22::Log>(std::move(image));
        // The refusal is set first and lifted only when every check has passed, so each stage just
        // replaces the reason.
        load.kind = Prepared::Invalid;
        load.error = tr("%1 is a damaged log file").arg(path);
        if (load.log->isValid()) {
            load.index = indexLog22(*load.log, cancel);
            // Must come before the cell count is tested: a cancelled indexLog22 returns an empty
            // index, whose 0 cells would pass as a log that loads with no rows.
            if (cancelled(cancel))
                return refuse(Prepared::Unreadable, QStringLiteral("cancelled"));
            load.error = tr("%1 holds more samples than can be loaded").arg(path);
            // The table is dense, so the product counts and not the samples present. 1000 channels
            // by 300,000 frames make 300,000,000 cells, above the limit of 268,435,456; by 200,000
            // frames they fit.
            if (load.index.cells <= MaxLoadedCells) {
                load.kind = Prepared::Log22;
                load.error.clear();
            }
        }
        if (progress)
            progress->add(std::max<qint64>(size, 1));
    } else {
        load.dlf = std::make_shared<DataLog>();
        load.kind = legacyDlfParse(image.data(), image.size(), *load.dlf) ? Prepared::Dlf
                                                                          : Prepared::Foreign;
        if (load.kind == Prepared::Foreign) {
            load.error = tr("%1 is not a log file").arg(path);
            load.detail = "(DLF message does not read)";
        }
        if (progress)
            progress->add(std::max<qint64>(size, 1));
    }
    return load;
}

// Needs a Prepared as prepare returned it and constants in the order of columnIds; missing
// constants count as 0. Run it once per Prepared, since it releases the log or dlf it reads from.
// Any kind other than Log22 or Dlf leaves the ring empty.
void LogFileLoad::buildRing(Prepared &load, const std::vector<double> &constants,
                            LogFileProgress *progress, const std::atomic<bool> *cancel)
{
    load.ring.reset();
    if (load.kind != Prepared::Log22 && load.kind != Prepared::Dlf)
        return;
    // Built aside and handed to load only at the end, so a cancelled build leaves load.ring null
    // and the decoded log in place.
    auto ring = std::make_shared<Ring>();
    ring->rows.ids = columnIds(load);
    const std::size_t columns = ring->rows.ids.size();
    ring->constants = constants;
    ring->constants.resize(columns, 0.0);
    const std::vector<double> &taus = ring->constants;
    // The build is the last third of the load's progress (read, decode, build).
    const qint64 units = std::max<qint64>(load.size, 1);
    qint64 unitsGiven = 0;
    // Turns a position into progress units and adds only what has not been given yet. With 1000
    // units, 1024 of 4096 frames makes 250 due; at 2048 frames 500 are due and another 250 are
    // added.
    const auto advance = [&](std::int64_t done, std::int64_t total) {
        if (!progress || total <= 0)
            return;
        const qint64 due = qint64(double(units) * double(done) / double(total));
        if (due > unitsGiven) {
            progress->add(due - unitsGiven);
            unitsGiven = due;
        }
    };

    if (load.kind == Prepared::Log22) {
        ring->log22 = true;
        log22::Log &log = *load.log;
        const std::int64_t frames = load.index.frames;
        // Every cell starts as NaN, so a channel that a frame does not name keeps a gap in that
        // row.
        ring->rows.filtered.assign(columns, LogRing::Cells(std::size_t(frames), NaN));
        ring->rows.raw.assign(columns, LogRing::Cells(std::size_t(frames), NaN));
        // The inverted limits let the first sample set both ends of the range.
        ring->rows.ranges.assign(columns, { { double(FLT_MAX), -double(FLT_MAX) }, true });
        ring->rows.timestamps.reserve(std::size_t(frames));
        std::vector<ChannelFilter::State> states(columns);
        // Frames of one log usually repeat the previous frame's identifiers, so only a change
        // is looked up.
        std::vector<int> previousColumns;
        std::vector<std::uint32_t> previousIds;
        // Indexing has read the log to its end, so it must be rewound.
        log.seek(0);
        std::size_t k = 0;
        // Without columns no frame is read, which matches the 0 frames the index reports then.
        while (const log22::Frame *frame = columns > 0 ? log.nextFrame() : nullptr) {
            if ((k & 1023) == 0) {
                if (cancelled(cancel))
                    return;
                advance(std::int64_t(k), frames);
            }
            if (k >= std::size_t(frames)) {
                // More frames than the index counted: grow as the ring would have.
                for (std::size_t c = 0; c < columns; ++c) {
                    ring->rows.filtered[c].push_back(NaN);
                    ring->rows.raw[c].push_back(NaN);
                }
            }
            ring->rows.timestamps.push_back(TimestampMs(frame->time));
            const std::size_t n = frame->entries.size();
            // Grows only: after a shorter frame the remembered tail stays and serves the next long
            // one.
            if (previousIds.size() < n) {
                previousIds.resize(n, 0);
                previousColumns.resize(n, -1);
            }
            for (std::size_t j = 0; j < n; ++j) {
                const log22::Entry &e = frame->entries[j];
                // The column -1 marks a slot never looked up. Without that test an entry with id 0
                // would match the zero a new slot is filled with and use column -1.
                if (previousColumns[j] < 0 || previousIds[j] != e.id) {
                    previousIds[j] = e.id;
                    // The search finds the id because indexLog22 collected the ids of all frames
                    // and sorted them. With ids 3, 7, 9 an entry for 7 gives column 1.
                    previousColumns[j]
                        = int(std::lower_bound(ring->rows.ids.begin(), ring->rows.ids.end(), e.id)
                              - ring->rows.ids.begin());
                }
                const std::size_t c = std::size_t(previousColumns[j]);
                ring->rows.raw[c][k] = float(e.value);
                // A NaN sample stays in the raw column but must not reach the filter state or the
                // range.
                if (std::isnan(e.value))
                    continue;
                const double f = taus[c] > 0
                    ? ChannelFilter::step(states[c], quint64(frame->time), e.value, taus[c])
                    : e.value;
                ring->rows.filtered[c][k] = float(f);
                // The range follows the unfiltered value, in the DLF branch as well.
                LogRing::widenRange(ring->rows.ranges[c], e.value, e.value);
            }
            ++k;
        }
        // Cuts the columns to the rows really read, if the log gave fewer frames than were
        // indexed, so they stay as long as the timestamps.
        for (std::size_t c = 0; c < columns; ++c) {
            ring->rows.filtered[c].resize(k);
            ring->rows.raw[c].resize(k);
        }
    } else {
        const DataLog &log = *load.dlf;
        ring->rows.timestamps.assign(log.timestamps.begin(), log.timestamps.end());
        ring->rows.filtered.resize(columns);
        ring->rows.raw.resize(columns);
        ring->rows.ranges.assign(columns, LogRing::ColumnRange {});
        // A file may name a channel twice: its columns share one filter state, as they share
        // the channel.
        std::vector<ChannelFilter::State> states(columns);
        std::vector<std::size_t> stateOf(columns);
        std::unordered_map<ZelkorId::Raw, std::size_t> firstColumn;
        // emplace keeps the entry of an id it already has, so a repeated id gets the column of its
        // first occurrence: ids 5, 8, 5 give 0, 1, 0.
        for (std::size_t c = 0; c < columns; ++c)
            stateOf[c] = firstColumn.emplace(ring->rows.ids[c], c).first->second;
        for (std::size_t c = 0; c < columns; ++c) {
            if (cancelled(cancel))
                return;
            advance(std::int64_t(c), std::int64_t(columns));
            const DataLogChannel &channel = log.channels[c];
            const double tau = taus[c];
            LogRing::Cells &filtered = ring->rows.filtered[c];
            ring->rows.raw[c].assign(channel.values.begin(), channel.values.end());
            // Every cell is written below.
            filtered.resize(channel.values.size());
            for (std::size_t i = 0; i < channel.values.size(); ++i) {
                const float value = channel.values[i];
                if (std::isnan(value)) {
                    filtered[i] = NaN;
                    continue;
                }
                // Without a time constant the filter hands the value back unchanged, and its
                // state is reset before anything else reads it.
                const double f = tau > 0 && i < ring->rows.timestamps.size()
                    ? ChannelFilter::step(states[stateOf[c]], quint64(ring->rows.timestamps[i]),
                                          double(value), tau)
                    : double(value);
                // A value beyond the last timestamp has no time to step the filter with and is
                // stored unfiltered.
                filtered[i] = float(f);
                LogRing::widenRange(ring->rows.ranges[c], double(value), double(value));
            }
        }
    }
    ring->rows.descents = countDescents(ring->rows.timestamps);
    // Hands out whatever is left of this third, including for a log without rows, where the calls
    // above gave nothing.
    advance(1, 1);
    // The image is not needed once the ring holds the rows.
    load.log.reset();
    load.dlf.reset();
    load.ring = std::move(ring);
}

// Reads every frame once and leaves the log at its end. When cancelled it returns an empty index,
// which a caller can only tell from an empty log by looking at the flag.
LogFileLoad::Log22Index LogFileLoad::indexLog22(log22::Log &log, const std::atomic<bool> *cancel)
{
    // Before anything changes: which channels, and how many rows. Frames of one log usually
    // repeat the previous frame's identifiers, so only a change is looked up.
    std::unordered_set<std::uint32_t> idSet;
    std::vector<std::uint32_t> previousIds;
    std::int64_t frames = 0;
    log.seek(0);
    while (const log22::Frame *frame = log.nextFrame()) {
        // The mask polls the flag at frame 0 and then every 1024 frames.
        if ((frames & 1023) == 0 && cancelled(cancel))
            return {};
        ++frames;
        // Same means the same ids in the same order. A reordered frame only costs another pass
        // through the set, which ignores ids it already holds.
        bool same = frame->entries.size() == previousIds.size();
        for (std::size_t j = 0; same && j < previousIds.size(); ++j)
            same = frame->entries[j].id == previousIds[j];
        if (same)
            continue;
        previousIds.clear();
        for (const log22::Entry &e : frame->entries) {
            idSet.insert(e.id);
            previousIds.push_back(e.id);
        }
    }
    Log22Index index;
    index.ids.assign(idSet.begin(), idSet.end());
    // The set has no order of its own; sorting makes the ids fit for binary search and fixes the
    // column order.
    std::sort(index.ids.begin(), index.ids.end());
    // Frames that name no channel hold no sample: such a log opens as an empty one, not as rows
    // without columns.
    index.frames = index.ids.empty() ? 0 : frames;
    index.cells = std::int64_t(index.ids.size()) * frames;
    return index;
}
