// The GPX reader beside a bare XML token scan of the same text, and the gauges' JSON text beside
// Qt's JSON writer of the same array.
#include "floatinggaugespresenter.h"
#include "gpxfileparser.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <benchmark/benchmark.h>

namespace {

// Sets how many points are written and how many the parser must return.
constexpr int TrackPoints = 100000;

struct GpxFile
{
    GpxFile()
    {
        QByteArray text = "<?xml version=\"1.0\"?>\n<gpx version=\"1.1\" "
                          "xmlns=\"http://www.topografix.com/GPX/1/1\">\n<trk><name>Lap</name>"
                          "<trkseg>\n";
        for (int i = 0; i < TrackPoints; ++i) {
            // Seven decimals keep the step of 1e-6 visible: point 1 has latitude 52.0000010 and
            // longitude -1.0000010, so neighbours differ in their text.
            text += "<trkpt lat=\"" + QByteArray::number(52.0 + i * 1e-6, 'f', 7) + "\" lon=\""
                + QByteArray::number(-1.0 - i * 1e-6, 'f', 7)
                + "\"><ele>123.4</ele><time>2024-05-01T10:00:00Z</time></trkpt>\n";
        }
        text += "</trkseg></trk>\n</gpx>\n";
        path = dir.filePath(QStringLiteral("track.gpx"));
        QFile file(path);
        // A short write would leave fewer points or broken XML, so it stops the program.
        if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
            qFatal("cannot write the benchmark file");
    }
    QTemporaryDir dir;
    QString path;
};

// Made on first use and shared by both GPX benchmarks; the temporary folder is removed when the
// static is destroyed at exit.
GpxFile &gpxFile()
{
    static GpxFile file;
    return file;
}

void BM_ParseGpxFile(benchmark::State &state)
{
    GpxFileParser parser;
    for (auto _ : state) {
        const QVariantList points = parser.parseGpxFile(gpxFile().path);
        // Checked on every pass, so a parser that drops points reports an error, not a good time.
        if (points.size() != TrackPoints)
            state.SkipWithError("wrong point count");
        benchmark::DoNotOptimize(points);
    }
}
BENCHMARK(BM_ParseGpxFile)->Unit(benchmark::kMillisecond);

// The limit: read and decode the same file and walk its tokens, reading nothing out of them.
void BM_XmlTokenScanLimit(benchmark::State &state)
{
    for (auto _ : state) {
        QFile file(gpxFile().path);
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
            state.SkipWithError("cannot open");
        const QString text = QString::fromUtf8(file.readAll());
        QXmlStreamReader xml(text);
        int tokens = 0;
        // atEnd also turns true after a parse error, so malformed text cannot keep this loop
        // running.
        while (!xml.atEnd()) {
            xml.readNext();
            ++tokens;
        }
        benchmark::DoNotOptimize(tokens);
    }
}
BENCHMARK(BM_XmlTokenScanLimit)->Unit(benchmark::kMillisecond);

// The presenter is held by pointer and not deleted, so its destructor does not run after main has
// already destroyed the application object.
FloatingGaugesPresenter &hundredGauges()
{
    static FloatingGaugesPresenter *presenter = [] {
        auto *p = new FloatingGaugesPresenter;
        for (int i = 0; i < 100; ++i) {
            const int id = p->addGauge();
            // Each gauge gets its own channel id, 16777216 to 16777315, under one shared label.
            p->setGaugeProperties(id, { { "channelId", 16777216 + i }, { "label", "Gauge" } });
        }
        return p;
    }();
    return *presenter;
}

void BM_GaugesToJsonString(benchmark::State &state)
{
    // Fetched before the loop, so adding the hundred gauges is not timed.
    FloatingGaugesPresenter &presenter = hundredGauges();
    for (auto _ : state)
        benchmark::DoNotOptimize(presenter.toJsonString());
}
BENCHMARK(BM_GaugesToJsonString)->Unit(benchmark::kMicrosecond);

// The limit: Qt's writer of the same array, already built as JSON values.
void BM_QJsonDocumentToJsonLimit(benchmark::State &state)
{
    // Parsed from the presenter's own output before the loop, so both writers produce the same
    // content. Text whose top level is not an array would give an empty one and an unfairly small
    // limit.
    const QJsonArray array
        = QJsonDocument::fromJson(hundredGauges().toJsonString().toUtf8()).array();
    // toJson gives UTF-8 bytes; turning them into a QString ends in the same type that
    // toJsonString returns.
    for (auto _ : state)
        benchmark::DoNotOptimize(
            QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact)));
}
BENCHMARK(BM_QJsonDocumentToJsonLimit)->Unit(benchmark::kMicrosecond);

} // namespace

// The application object is created before any benchmark runs and outlives them all.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
