/*
 * Records known data into a real logger and presenter for plot tests, and turns packed vertex
 * words back into points that can be compared. A test constructs PlotFixture, calls record with
 * one function per channel, and may then save or pause; the window that pause sets lies inside the
 * recorded range.
 */
#pragma once

#include "datalogger.h"
#include "dataloggerpresenter.h"
#include "testcatalogue.h"

#include <QCoreApplication>
#include <QList>
#include <QSignalSpy>
#include <QTest>
#include <QVariant>
#include <cstdint>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

namespace zktest {

constexpr ZelkorId::Raw SpeedId = 0x01000000u | 144;
constexpr ZelkorId::Raw GearId = 0x01000000u | 145;

// A real logger and presenter over two channels.
class PlotFixture
{
public:
    PlotFixture()
    {
        m_catalogue.addChannel(
            TestChannel(SpeedId, QStringLiteral("Speed"), QStringLiteral("km/h")));
        m_catalogue.addChannel(TestChannel(GearId, QStringLiteral("Gear")));
        m_catalogue.load();
        logger = std::make_unique<DataLogger>(m_catalogue.manager());
        presenter = std::make_unique<DataLoggerPresenter>(logger.get(), m_catalogue.manager());
    }

    // One row per second from 0 to 30000 ms: value(t) for each channel.
    template<typename Speed, typename Gear> void record(Speed speed, Gear gear)
    {
        for (qulonglong t = 0; t <= 30000; t += 1000) {
            QList<std::pair<ZelkorId, QVariant>> row { { ZelkorId(SpeedId), speed(t) },
                                                       { ZelkorId(GearId), gear(t) } };
            logger->logValues(t, row);
        }
        // Lets events queued during logging be delivered before the test looks at the result.
        QCoreApplication::processEvents();
    }

    // Saves the recording through the presenter, as the menu does, and waits for the worker.
    bool save(const QUrl &file)
    {
        // The spy exists before the task starts, so a quick finish cannot be missed. False means
        // that the save was refused, did not finish within a minute, or finished unsuccessfully.
        QSignalSpy done(presenter.get(), &DataLoggerPresenter::fileTaskFinished);
        return presenter->saveToFile(file) && done.wait(60000) && done.first().at(0).toBool();
    }

    // Paused on [10000, 20000] with the cursor at 15000.
    void pause()
    {
        presenter->set_paused(true);
        presenter->setWindow(10000, 20000);
        presenter->setCursorFromTimeValue(PlotDataSource::INDEX_REALTIME_FIXED_WINDOW, 15000);
    }

    ChannelManager *catalogue() const { return m_catalogue.manager(); }

    // The presenter holds a raw pointer to the logger. Declared after it, the presenter is
    // destroyed first.
    std::unique_ptr<DataLogger> logger;
    std::unique_ptr<DataLoggerPresenter> presenter;

private:
    TestCatalogue m_catalogue;
};

struct Vertex
{
    float x;
    float y;
    std::uint32_t colour;
    // Coordinates are compared exactly, with no tolerance.
    bool operator==(const Vertex &o) const { return x == o.x && y == o.y && colour == o.colour; }
};

inline QList<Vertex> verticesOf(const std::vector<std::uint32_t> &words)
{
    QList<Vertex> out;
    // Three words make a vertex, and an incomplete tail is dropped: seven words give two vertices.
    for (std::size_t i = 0; i + 2 < words.size(); i += 3) {
        Vertex v;
        // The word holds the bits of a float, so they are copied; a cast would convert the
        // integer's value instead.
        std::memcpy(&v.x, &words[i], 4);
        std::memcpy(&v.y, &words[i + 1], 4);
        v.colour = words[i + 2];
        out << v;
    }
    return out;
}

// QCOMPARE finds this through the namespace of Vertex and prints the text on a mismatch. The
// colour is shown as eight hexadecimal digits.
inline char *toString(const zktest::Vertex &v)
{
    return QTest::toString(
        QStringLiteral("(%1, %2, %3)").arg(v.x).arg(v.y).arg(v.colour, 8, 16, QLatin1Char('0')));
}

} // namespace zktest
