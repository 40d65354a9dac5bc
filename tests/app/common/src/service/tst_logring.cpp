#include "log22.h"
#include "logring.h"

#include <QReadLocker>
#include <QTest>
#include <QThread>
#include <QWriteLocker>
#include <atomic>
#include <cmath>
#include <limits>
#include <vector>

// The logger's ring store alone, at capacities the logger itself never has: the rotation, the
// count of steps back in time that decides whether the searches may bisect, and the numbering of
// rows that a save in steps reads back by.
class TestLogRing : public QObject
{
    Q_OBJECT

    static constexpr ZelkorId::Raw A = 0x01000090;
    static constexpr ZelkorId::Raw B = 0x01000091;

    static LiveValueList row(double a) { return { { ZelkorId(A), QVariant(a) } }; }
    static void record(LogRing &ring, const QList<qint64> &times)
    {
        for (qsizetype i = 0; i < times.size(); ++i)
            ring.append(times[i], row(double(i)));
    }
    // The times of the rows in use, oldest first.
    static QList<qint64> timesInOrder(const LogRing &ring)
    {
        QList<qint64> out;
        for (int i = 0; i < ring.length(); ++i)
            out << ring.timestamps()[std::size_t(ring.rowAt(i))];
        return out;
    }

private slots:
    void appendRotatesAndCountsSteps_data()
    {
        QTest::addColumn<int>("capacity");
        QTest::addColumn<QList<qint64>>("times");
        QTest::addColumn<QList<qint64>>("held");
        QTest::addColumn<int>("oldestRow");
        QTest::addColumn<int>("newestRow");
        QTest::addColumn<int>("descents");

        QTest::newRow("below capacity")
            << 4 << QList<qint64> { 10, 20, 30 } << QList<qint64> { 10, 20, 30 } << 0 << 2 << 0;
        QTest::newRow("full") << 3 << QList<qint64> { 10, 20, 30 } << QList<qint64> { 10, 20, 30 }
                              << 0 << 2 << 0;
        QTest::newRow("wrapped once")
            << 3 << QList<qint64> { 10, 20, 30, 40 } << QList<qint64> { 20, 30, 40 } << 1 << 0 << 0;
        QTest::newRow("wrapped past the end") << 3 << QList<qint64> { 10, 20, 30, 40, 50, 60, 70 }
                                              << QList<qint64> { 50, 60, 70 } << 1 << 0 << 0;
        QTest::newRow("equal times are no step")
            << 3 << QList<qint64> { 10, 10, 10, 10 } << QList<qint64> { 10, 10, 10 } << 1 << 0 << 0;
        QTest::newRow("a step back") << 4 << QList<qint64> { 10, 20, 15, 30 }
                                     << QList<qint64> { 10, 20, 15, 30 } << 0 << 3 << 1;
        QTest::newRow("two steps back")
            << 4 << QList<qint64> { 30, 20, 10 } << QList<qint64> { 30, 20, 10 } << 0 << 2 << 2;
        QTest::newRow("a step back leaves with its older row")
            << 3 << QList<qint64> { 10, 5, 20, 30 } << QList<qint64> { 5, 20, 30 } << 1 << 0 << 0;
        QTest::newRow("a step back across the storage's end")
            << 3 << QList<qint64> { 10, 20, 30, 25 } << QList<qint64> { 20, 30, 25 } << 1 << 0 << 1;
    }
    void appendRotatesAndCountsSteps()
    {
        QFETCH(int, capacity);
        QFETCH(QList<qint64>, times);
        QFETCH(QList<qint64>, held);
        QFETCH(int, oldestRow);
        QFETCH(int, newestRow);
        QFETCH(int, descents);

        LogRing ring(nullptr, capacity);
        record(ring, times);
        QCOMPARE(ring.capacity(), capacity);
        QCOMPARE(ring.length(), int(held.size()));
        QCOMPARE(timesInOrder(ring), held);
        QCOMPARE(ring.oldestRow(), oldestRow);
        QCOMPARE(ring.newestRow(), newestRow);
        QCOMPARE(ring.descents(), descents);
        QCOMPARE(ring.rowSerial(), quint64(times.size()));
        QCOMPARE(ring.serialOfRow(ring.oldestRow()), quint64(times.size() - held.size()));
        QCOMPARE(ring.serialOfRow(ring.newestRow()), quint64(times.size() - 1));
        // The row numbered n sits at n modulo the capacity; its value is n.
        for (int i = 0; i < ring.length(); ++i) {
            const int r = ring.rowAt(i);
            QCOMPARE(double(ring.filtered(0)[r]), double(ring.serialOfRow(r)));
        }
        QCOMPARE(ring.latest(0), double(times.size() - 1));
    }

    void visitRows_data()
    {
        QTest::addColumn<int>("capacity");
        QTest::addColumn<int>("recorded");
        QTest::addColumn<bool>("clearedSince");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("visited");

        QTest::newRow("every row") << 4 << 3 << false << 0 << 3 << true;
        QTest::newRow("a part") << 4 << 3 << false << 1 << 1 << true;
        QTest::newRow("none") << 4 << 3 << false << 3 << 0 << true;
        QTest::newRow("the rows still held after a wrap") << 3 << 5 << false << 2 << 3 << true;
        QTest::newRow("rows overwritten") << 3 << 5 << false << 1 << 2 << false;
        QTest::newRow("beyond the newest") << 4 << 3 << false << 2 << 2 << false;
        QTest::newRow("a negative count") << 4 << 3 << false << 0 << -1 << false;
        QTest::newRow("cleared since") << 4 << 3 << true << 0 << 0 << false;
        // Recording stages its newest rows before they reach the columns.
        QTest::newRow("rows in the columns and staged, after a wrap")
            << 40 << 75 << false << 35 << 40 << true;
        QTest::newRow("only rows in the columns") << 40 << 75 << false << 35 << 29 << true;
    }
    void visitRows()
    {
        QFETCH(int, capacity);
        QFETCH(int, recorded);
        QFETCH(bool, clearedSince);
        QFETCH(int, first);
        QFETCH(int, count);
        QFETCH(bool, visited);

        LogRing ring(nullptr, capacity);
        const quint64 generation = ring.generation();
        QList<qint64> times;
        for (int i = 0; i < recorded; ++i)
            times << 100 + 10 * i;
        record(ring, times);
        if (clearedSince)
            ring.clear();

        QList<qint64> seen;
        QList<double> values;
        const bool ok = ring.visitRows(generation, quint64(first), count, { A },
                                       [&](TimestampMs t, std::vector<log22::Entry> &entries) {
                                           seen << t;
                                           QCOMPARE(entries.size(), std::size_t(1));
                                           QCOMPARE(entries[0].id, A);
                                           values << entries[0].value;
                                       });
        QCOMPARE(ok, visited);
        if (!visited) {
            QVERIFY(seen.isEmpty());
            return;
        }
        QCOMPARE(seen.size(), qsizetype(count));
        for (int i = 0; i < count; ++i) {
            QCOMPARE(seen[i], times[first + i]);
            QCOMPARE(values[i], double(first + i));
        }
    }

    // Every row reads back whether it still waits in the stage, in the block that moves into the
    // columns a share at a time, or has reached the columns: across blocks, a capacity that is no
    // multiple of them, wraps, and a channel first seen while rows are staged. A holds its row's
    // serial number in every row; B comes in at row 5 and then brings a value in every third row
    // only, holding it in between; `others` more channels bring serial + k / 8 in every row, so
    // that a block drains over several rows.
    void rowsReadBackWhereverTheyWait_data()
    {
        QTest::addColumn<int>("capacity");
        QTest::addColumn<int>("recorded");
        QTest::addColumn<int>("others");

        const int block = LogRing::StageRows;
        // 42 channels drain in two tiles of sixteen columns and ten single columns; 335 in
        // twenty tiles over eleven rows, and a part tile.
        for (const int others : { 0, 40, 333 }) {
            const QByteArray tag = " (" + QByteArray::number(others + 2) + " channels)";
            QTest::newRow("inside one block" + tag) << 64 << 7 << others;
            QTest::newRow("one block full" + tag) << 64 << block << others;
            QTest::newRow("a block draining" + tag) << 64 << block + 2 << others;
            QTest::newRow("blocks and a part" + tag) << 64 << 2 * block + 3 << others;
            QTest::newRow("full, blocks only" + tag) << 2 * block << 2 * block << others;
            QTest::newRow("wrapped, blocks only" + tag) << 2 * block << 5 * block + 1 << others;
            QTest::newRow("wrapped, a part block at the end" + tag) << 20 << 47 << others;
            QTest::newRow("a ring of one row" + tag) << 1 << 5 << others;
        }
    }
    void rowsReadBackWhereverTheyWait()
    {
        QFETCH(int, capacity);
        QFETCH(int, recorded);
        QFETCH(int, others);

        const auto other = [](int k) { return ZelkorId::Raw(0x01000100 + k); };
        LogRing ring(nullptr, capacity);
        double b = std::numeric_limits<double>::quiet_NaN();
        QList<double> heldB;
        for (int i = 0; i < recorded; ++i) {
            LiveValueList values = row(double(i));
            if (i >= 5 && i % 3 == 2) {
                b = 1000.0 + i;
                values.append({ ZelkorId(B), QVariant(b) });
            }
            for (int k = 0; k < others; ++k)
                values.append({ ZelkorId(other(k)), QVariant(i + k / 8.0) });
            heldB << b;
            ring.append(10 * i, values);
            // Read now and then, as a plot does, so that some cells reach the columns early,
            // some of them while a block drains.
            if (i % 5 == 4 || i % LogRing::StageRows == 0) {
                const int r = ring.newestRow();
                QCOMPARE(double(ring.filtered(ring.columnOf(A))[r]), double(i));
                if (others > 0) {
                    QCOMPARE(double(ring.raw(ring.columnOf(other(others - 1)))[r]),
                             i + (others - 1) / 8.0);
                    // A column inside a tile that has not drained yet: the tile goes out
                    // around it.
                    QCOMPARE(double(ring.filtered(ring.columnOf(other(others / 2)))[r]),
                             i + (others / 2) / 8.0);
                }
            }
        }
        QCOMPARE(ring.length(), std::min(capacity, recorded));
        const int a = ring.columnOf(A);
        const int bColumn = ring.columnOf(B);
        for (int i = 0; i < ring.length(); ++i) {
            const int r = ring.rowAt(i);
            const auto serial = int(ring.serialOfRow(r));
            QCOMPARE(ring.timestamps()[std::size_t(r)], qint64(10 * serial));
            QCOMPARE(double(ring.filtered(a)[r]), double(serial));
            QCOMPARE(double(ring.raw(a)[r]), double(serial));
            for (int k = 0; k < others; ++k) {
                const int c = ring.columnOf(other(k));
                QCOMPARE(double(ring.filtered(c)[r]), serial + k / 8.0);
                QCOMPARE(double(ring.raw(c)[r]), serial + k / 8.0);
            }
            if (bColumn < 0)
                continue;
            const double held = heldB[serial];
            if (std::isnan(held)) {
                QVERIFY(std::isnan(ring.filtered(bColumn)[r]));
                QVERIFY(std::isnan(ring.raw(bColumn)[r]));
            } else {
                QCOMPARE(double(ring.filtered(bColumn)[r]), held);
                QCOMPARE(double(ring.raw(bColumn)[r]), held);
            }
        }
        QCOMPARE(ring.latest(a), double(recorded - 1));
    }

    // Readers share the read lock, so several may move the same staged cells into a column at
    // once (the save on its worker beside the plots on the GUI thread); each must read every row
    // whole. Rows are appended under the write lock between the rounds of reading.
    void readersSettleTheSameColumnsAtOnce()
    {
        constexpr int Channels = 300;
        constexpr int Readers = 4;
        LogRing ring(nullptr, 100);
        const auto channel = [](int k) { return ZelkorId::Raw(0x01000200 + k); };
        const auto append = [&](int i) {
            LiveValueList values;
            for (int k = 0; k < Channels; ++k)
                values.append({ ZelkorId(channel(k)), QVariant(i * 1000.0 + k) });
            QWriteLocker locker(&ring.lock());
            ring.append(10 * i, values);
        };
        std::atomic<int> wrong { 0 };
        int recorded = 0;
        for (int round = 0; round < 12; ++round) {
            for (int step = 0; step < 7; ++step)
                append(recorded++);
            std::vector<QThread *> threads;
            for (int t = 0; t < Readers; ++t) {
                threads.push_back(QThread::create([&ring, &wrong, &channel, t] {
                    QReadLocker locker(&ring.lock());
                    for (int n = 0; n < Channels; ++n) {
                        // Each reader walks the columns from another place.
                        const int k = (n + t * Channels / Readers) % Channels;
                        const int c = ring.columnOf(channel(k));
                        const float *filtered = ring.filtered(c);
                        const float *raw = ring.raw(c);
                        for (int i = 0; i < ring.length(); ++i) {
                            const int r = ring.rowAt(i);
                            const auto expected = float(double(ring.serialOfRow(r)) * 1000.0 + k);
                            if (filtered[r] != expected || raw[r] != expected)
                                ++wrong;
                        }
                    }
                }));
            }
            for (QThread *thread : threads)
                thread->start();
            for (QThread *thread : threads) {
                QVERIFY(thread->wait(30000));
                delete thread;
            }
        }
        QCOMPARE(wrong.load(), 0);
    }

    // After a clear the channels and their newest values stay while the columns hold no rows;
    // the next row gives every known channel its column again, holding its value.
    void clearKeepsTheChannels()
    {
        LogRing ring(nullptr, 4);
        ring.append(10, { { ZelkorId(A), QVariant(1.0) }, { ZelkorId(B), QVariant(2.0) } });
        const quint64 generation = ring.generation();
        ring.clear();
        QCOMPARE(ring.length(), 0);
        QCOMPARE(ring.rowSerial(), quint64(0));
        QVERIFY(ring.generation() != generation);
        QCOMPARE(ring.channelCount(), std::size_t(2));
        QCOMPARE(ring.columnCount(), std::size_t(0));
        QVERIFY(!ring.range(ring.columnOf(B)).set);
        QCOMPARE(ring.latest(ring.columnOf(B)), 2.0);

        ring.append(20, row(3.0));
        QCOMPARE(ring.columnCount(), std::size_t(2));
        QCOMPARE(ring.filtered(ring.columnOf(A))[0], 3.0f);
        QCOMPARE(ring.filtered(ring.columnOf(B))[0], 2.0f);
        QCOMPARE(ring.raw(ring.columnOf(B))[0], 2.0f);
    }

    // A file's rows replace the ring whole: its length is the capacity, and a channel named twice
    // is answered for by its first column.
    void replaceTakesTheRowsWhole()
    {
        LogRing ring(nullptr, 8);
        record(ring, { 1, 2, 3, 4, 5 });
        const quint64 generation = ring.generation();
        constexpr float NaN = std::numeric_limits<float>::quiet_NaN();
        LogRing::Contents contents;
        contents.ids = { B, A, B };
        contents.timestamps = { 100, 90, 110 };
        contents.filtered = { { 1, 2, 3 }, { NaN, 5, 6 }, { 7, 8, 9 } };
        contents.raw = contents.filtered;
        contents.ranges.assign(3, {});
        contents.descents = 1;
        ring.replace(std::move(contents));

        QCOMPARE(ring.capacity(), 3);
        QCOMPARE(ring.length(), 3);
        QCOMPARE(ring.oldestRow(), 0);
        QCOMPARE(ring.newestRow(), 2);
        QCOMPARE(ring.descents(), 1);
        QCOMPARE(ring.rowSerial(), quint64(3));
        QVERIFY(ring.generation() != generation);
        QCOMPARE(ring.columnOf(B), 0);
        QCOMPARE(ring.columnOf(A), 1);
        QVERIFY(std::isnan(ring.latest(1)));
        QCOMPARE(timesInOrder(ring), (QList<qint64> { 100, 90, 110 }));

        // Recording after a replace goes on in the replaced rows' numbering.
        ring.append(120, row(4.0));
        QCOMPARE(ring.length(), 3);
        QCOMPARE(ring.rowSerial(), quint64(4));
        QCOMPARE(timesInOrder(ring), (QList<qint64> { 90, 110, 120 }));
        QCOMPARE(ring.descents(), 0);
    }
};

QTEST_GUILESS_MAIN(TestLogRing)
#include "tst_logring.moc"
