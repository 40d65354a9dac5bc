// First load of the component library in a window's engine: importing "Zelkor.UIComponents" and
// creating its singletons (FontIcons with some 4,000 properties, ZelkorIds, Enums, Style), beside
// its limit, importing QtQuick.Controls.Basic alone. Each iteration uses a fresh engine, as each
// window does.

#include <QFontDatabase>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

// Times the engine's construction, import, object creation and destruction together for the given
// QML source. Declaration order matters: the object goes first, then the component, then the
// engine they depend on.
void load(benchmark::State &state, const QByteArray &source)
{
    for (auto _ : state) {
        QQmlEngine engine;
        engine.addImportPath(QStringLiteral("qrc:/modules"));
        QQmlComponent component(&engine);
        component.setData(source, QUrl(QStringLiteral("qrc:/bench/Main.qml")));
        std::unique_ptr<QObject> object(component.create());
        // A failed import or a QML error gives a null object; the component's error text then
        // becomes the benchmark's error.
        if (!object) {
            state.SkipWithError(qPrintable(component.errorString()));
            return;
        }
        benchmark::DoNotOptimize(object->property("probe"));
    }
}

void BM_ImportUIComponents(benchmark::State &state)
{
    // QML singletons are created on first use, so the probe array reads a member of each to force
    // that work into the measurement.
    load(state,
         "import QtQuick\nimport QtQuick.Controls.Basic\nimport Zelkor.UIComponents\n"
         "Item {\n"
         "    property var probe: [FontIcons.close, ZelkorIds.idEngineSpeed,\n"
         "                         Enums.Hidden, Style.colorPrimary,\n"
         "                         CommonComponentsSharedGlobals.showChannelOutputInfo]\n"
         "    ZkButton { text: \"OK\" }\n"
         "    ZkTextInput { label: \"Name\" }\n"
         "}\n");
}

void BM_ImportControlsBasicLimit(benchmark::State &state)
{
    // Mirrors the other source with five literals for the five lookups and the plain controls for
    // the library's two.
    load(state,
         "import QtQuick\nimport QtQuick.Controls.Basic\n"
         "Item {\n"
         "    property var probe: [\"\", 0, 0, \"#0080FF\", true]\n"
         "    Button { text: \"OK\" }\n"
         "    TextField { }\n"
         "}\n");
}

} // namespace

BENCHMARK(BM_ImportUIComponents)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportControlsBasicLimit)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    // The platform plugin is chosen when QGuiApplication is constructed, so this must come first.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // Needs the application object, and is done once here so that font loading stays out of the
    // timings.
    QFontDatabase::addApplicationFont(QStringLiteral(":/fonts/MaterialSymbolsOutlined.ttf"));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
