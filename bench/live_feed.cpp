// The telemetry service of bench/live-in-app.sh: a loopback peer on 127.0.0.1 that the built
// application connects to from File > Connect, streaming N channels at 100 Hz in the frames the
// application's telemetry client reads (LZ4-compressed content, as the tests' peer builds them).
//
// The channels are the numeric channels of the shipped catalogue (channels.db), then, beyond
// those, user channels (version and user bits, as the User Channels editor makes them) that the
// client document written by `document` declares, so that the catalogue knows every channel it is
// sent.
//
//   live_feed document <client.bin> --channels N [--layout default|quad]
//       writes the client document of the run and ends.
//   live_feed serve --channels N --seconds S
//       prints "listening 127.0.0.1:<port>", waits (at most 120 s) for one client, prints
//       "client connected", streams for S seconds from then, printing the counts so far once a
//       second ("at <s> s due <n> sent <n> dropped <n> queued <bytes>"), and ends with a line
//       "frames due <n> sent <n> dropped <n> ...".
//
// A frame is dropped, not sent, while the client still has more than ten frames queued to it
// (a tenth of a second of the stream) beyond what the kernel's socket buffers hold: the
// application has not read the socket for that long.

#include "loopbacktelemetryservice.h"
#include "messages_halvoran.pb.h"
#include "telemetry.pb.h"
#include "zelkorid.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QSaveFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTimer>
#include <cmath>
#include <cstdio>

namespace {

constexpr int FramePeriodMs = 10;
constexpr int QueuedFramesBound = 10;
constexpr int ClientWaitMs = 120000;

// The numeric channels of the catalogue file, in identifier order: no events, no text channels.
QList<quint32> catalogueChannels(const QString &path, QString *error)
{
    QList<quint32> ids;
    {
        QSqlDatabase db
            = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("catalogue"));
        db.setDatabaseName(path);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (!db.open()) {
            *error = db.lastError().text();
        } else {
            QSqlQuery query(db);
            if (!query.exec(QStringLiteral("SELECT qualified_id FROM channels "
                                           "ORDER BY qualified_id")))
                *error = query.lastError().text();
            while (query.next()) {
                const quint32 id = query.value(0).toUInt();
                if (!(id & (ZelkorId::EventBit | ZelkorId::StringBit)))
                    ids.append(id);
            }
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("catalogue"));
    return ids;
}

quint32 userChannel(int index)
{
    return quint32(index + 1) | ZelkorId::VersionBit | ZelkorId::UserBit;
}

// The streamed channels: the catalogue's first, then user channels up to `count`.
QList<quint32> streamedChannels(const QList<quint32> &catalogue, int count)
{
    QList<quint32> ids = catalogue.mid(0, count);
    for (int i = 0; ids.size() < count; ++i)
        ids.append(userChannel(i));
    return ids;
}

// The user channels among `ids`, every other one low-passed as a catalogue channel may be, and
// for the quad layout a grid of 3 x 2 numerical gauges and three time plots over the first
// channels, the track and the gauges panel (what bench_mainview draws).
api::HalvoranClientConfig runDocument(const QList<quint32> &ids, bool quad)
{
    api::HalvoranClientConfig document;
    int user = 0;
    for (const quint32 id : ids) {
        if (!(id & ZelkorId::UserBit))
            continue;
        api::ChannelProperties *channel = document.mutable_userchannels()->add_channels();
        channel->set_id(id);
        channel->set_name(
            QStringLiteral("Bench %1").arg(user, 5, 10, QLatin1Char('0')).toStdString());
        channel->set_category("Bench");
        channel->set_units("kPa");
        channel->set_decplaces(2);
        channel->set_displaymin(-100);
        channel->set_displaymax(100);
        channel->set_color("#FFFFFF");
        channel->set_lowpassfrequencyhz(user % 2 ? 5.0 : 0.0);
        ++user;
    }
    if (!quad)
        return document;
    api::HalvoranWindowState *window = document.add_windows();
    window->set_layout("quad");
    for (const char *type : { "grid", "plots", "track", "gauges" })
        window->add_panels()->set_type(type);
    api::GridView *grid = document.add_gridgroups()->add_gridviews();
    grid->set_name("Gauges");
    grid->set_rows(3);
    grid->set_columns(2);
    for (int i = 0; i < 6 && i < ids.size(); ++i) {
        api::ZaziComponent *component = grid->add_components();
        component->set_type(api::Numerical);
        component->mutable_numericalconfig()->set_channelid(ids.at(i));
    }
    api::LoggingViewPage *page = document.add_logginggroups()->add_pages();
    page->set_name("Plots");
    for (int i = 0; i < 3; ++i) {
        api::ZaziComponent *component = page->add_components();
        component->set_type(api::TimePlot);
        component->set_splitratio(0.333);
        component->mutable_timeplot()->set_channelid1(ids.at((10 + i) % ids.size()));
        component->mutable_timeplot()->set_autoscalechannelindex(0);
    }
    return document;
}

bool writeDocument(const QString &path, const api::HalvoranClientConfig &document)
{
    QSaveFile file(path);
    const std::string bytes = document.SerializeAsString();
    return file.open(QIODevice::WriteOnly)
        && file.write(bytes.data(), qint64(bytes.size())) == qint64(bytes.size()) && file.commit();
}

// Every channel changes in every frame, slowly enough for a plot to show a curve.
double valueOf(qint64 frame, int channel)
{
    return 100.0 * std::sin(double(frame) * 0.02 + double(channel) * 0.7);
}

void print(const QString &line)
{
    std::printf("%s\n", qPrintable(line));
    std::fflush(stdout);
}

// Streams one frame every 10 ms from the moment the client connected; a late timer sends the
// frames that fell due since, so that the rate stays at 100 Hz on a loaded machine.
class Stream
{
public:
    Stream(zktest::LoopbackTelemetryService *service, QList<quint32> ids, int seconds)
        : m_service(service)
        , m_ids(std::move(ids))
        , m_frames(qint64(seconds) * 1000 / FramePeriodMs)
    {
        m_values.reserve(m_ids.size());
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(FramePeriodMs / 2);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { tick(); });
        m_progress.setInterval(1000);
        QObject::connect(&m_progress, &QTimer::timeout, [this] { print(progress()); });
    }

    void start()
    {
        m_startMs = quint64(QDateTime::currentMSecsSinceEpoch());
        m_clock.start();
        m_timer.start();
        m_progress.start();
    }
    bool finished() const { return m_due >= m_frames; }
    QString summary() const
    {
        return QStringLiteral("frames due %1 sent %2 dropped %3 bytes sent %4 "
                              "largest queue %5 bytes over %6 s")
            .arg(m_due)
            .arg(m_sent)
            .arg(m_dropped)
            .arg(m_bytes)
            .arg(m_largestQueue)
            .arg(double(m_clock.elapsed()) / 1000.0, 0, 'f', 1);
    }

    // Once a second, for a reader that takes the counts of a window of the run.
    QString progress() const
    {
        return QStringLiteral("at %1 s due %2 sent %3 dropped %4 queued %5")
            .arg(double(m_clock.elapsed()) / 1000.0, 0, 'f', 3)
            .arg(m_due)
            .arg(m_sent)
            .arg(m_dropped)
            .arg(m_service->bytesToWrite());
    }

private:
    void tick()
    {
        const qint64 dueNow = qMin(m_frames, m_clock.elapsed() / FramePeriodMs + 1);
        while (m_due < dueNow) {
            const qint64 frame = m_due++;
            const qint64 queued = m_service->bytesToWrite();
            m_largestQueue = qMax(m_largestQueue, queued);
            if (m_lastFrameBytes > 0 && queued > QueuedFramesBound * m_lastFrameBytes) {
                ++m_dropped;
                continue;
            }
            m_values.clear();
            for (int i = 0; i < m_ids.size(); ++i)
                m_values.append({ m_ids.at(i), valueOf(frame, i) });
            const QByteArray bytes = zktest::LoopbackTelemetryService::compressedFrame(
                zktest::LoopbackTelemetryService::content(
                    m_startMs + quint64(frame * FramePeriodMs), m_values));
            m_service->sendBinary(bytes);
            m_lastFrameBytes = bytes.size();
            m_bytes += bytes.size();
            ++m_sent;
        }
        if (finished()) {
            m_timer.stop();
            m_progress.stop();
            QCoreApplication::quit();
        }
    }

    zktest::LoopbackTelemetryService *m_service;
    QList<quint32> m_ids;
    QList<std::pair<quint32, double>> m_values;
    qint64 m_frames;
    QTimer m_timer;
    QTimer m_progress;
    QElapsedTimer m_clock;
    quint64 m_startMs = 0;
    qint64 m_due = 0;
    qint64 m_sent = 0;
    qint64 m_dropped = 0;
    qint64 m_bytes = 0;
    qint64 m_lastFrameBytes = 0;
    qint64 m_largestQueue = 0;
};

int serve(const QList<quint32> &ids, int seconds)
{
    zktest::LoopbackTelemetryService service;
    if (!service.listen()) {
        std::fprintf(stderr, "live_feed: cannot listen on 127.0.0.1\n");
        return 1;
    }
    Stream stream(&service, ids, seconds);
    bool connected = false;
    QObject::connect(&service, &zktest::LoopbackTelemetryService::clientConnected, [&] {
        if (connected)
            return;
        connected = true;
        print(QStringLiteral("client connected"));
        stream.start();
    });
    QObject::connect(&service, &zktest::LoopbackTelemetryService::clientDisconnected, [&] {
        if (!stream.finished()) {
            print(QStringLiteral("client disconnected"));
            QCoreApplication::exit(2);
        }
    });
    QTimer::singleShot(ClientWaitMs, [&] {
        if (!connected) {
            std::fprintf(stderr, "live_feed: no client within %d s\n", ClientWaitMs / 1000);
            QCoreApplication::exit(1);
        }
    });
    print(QStringLiteral("listening %1 channels %2").arg(service.hostAndPort()).arg(ids.size()));
    const int result = QCoreApplication::exec();
    print(stream.summary());
    return result;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Loopback telemetry service for bench/live-in-app.sh"));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("mode"), QStringLiteral("document or serve"));
    parser.addPositionalArgument(QStringLiteral("file"), QStringLiteral("client.bin (document)"));
    const QCommandLineOption channelsOption(QStringLiteral("channels"),
                                            QStringLiteral("Channels in every frame."),
                                            QStringLiteral("count"), QStringLiteral("1000"));
    const QCommandLineOption secondsOption(QStringLiteral("seconds"),
                                           QStringLiteral("Length of the stream."),
                                           QStringLiteral("seconds"), QStringLiteral("60"));
    const QCommandLineOption layoutOption(QStringLiteral("layout"),
                                          QStringLiteral("Main window: default or quad."),
                                          QStringLiteral("layout"), QStringLiteral("default"));
    const QCommandLineOption databaseOption(
        QStringLiteral("database"), QStringLiteral("The shipped channels.db."),
        QStringLiteral("file"), QStringLiteral(ZK_BENCH_CHANNELS_DB));
    parser.addOptions({ channelsOption, secondsOption, layoutOption, databaseOption });
    parser.process(application);

    const QStringList arguments = parser.positionalArguments();
    bool ok = false;
    const int channels = parser.value(channelsOption).toInt(&ok);
    // Far above what a vehicle sends; the bound keeps a typing error from building huge frames.
    if (!ok || channels < 1 || channels > 200000) {
        std::fprintf(stderr, "live_feed: --channels must be 1 to 200000\n");
        return 1;
    }
    const int seconds = parser.value(secondsOption).toInt(&ok);
    if (!ok || seconds < 1 || seconds > 3600) {
        std::fprintf(stderr, "live_feed: --seconds must be 1 to 3600\n");
        return 1;
    }
    const QString layout = parser.value(layoutOption);
    if (layout != QLatin1String("default") && layout != QLatin1String("quad")) {
        std::fprintf(stderr, "live_feed: --layout must be default or quad\n");
        return 1;
    }
    QString error;
    const QList<quint32> catalogue = catalogueChannels(parser.value(databaseOption), &error);
    if (catalogue.isEmpty()) {
        std::fprintf(stderr, "live_feed: no channels in %s: %s\n",
                     qPrintable(parser.value(databaseOption)), qPrintable(error));
        return 1;
    }
    const QList<quint32> ids = streamedChannels(catalogue, channels);

    if (arguments.size() == 2 && arguments.at(0) == QLatin1String("document")) {
        if (!writeDocument(arguments.at(1), runDocument(ids, layout == QLatin1String("quad")))) {
            std::fprintf(stderr, "live_feed: cannot write %s\n", qPrintable(arguments.at(1)));
            return 1;
        }
        return 0;
    }
    if (arguments.size() == 1 && arguments.at(0) == QLatin1String("serve"))
        return serve(ids, seconds);
    parser.showHelp(1);
}
