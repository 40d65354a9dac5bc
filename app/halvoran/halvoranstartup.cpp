#include "halvoranstartup.h"

#include "applicationservices.h"
#include "applicationwindows.h"
#include "channelmanager.h"
#include "commandlineparser.h"
#include "configurationpresenter.h"
#include "constants.pb.h"
#include "messagefile.h"
#include "messages_halvoran.pb.h"
#include "protectedsettings.h"
#include "savedcredentialsmodel.h"
#include "settingspresenter.h"
#include "shippedfiles.h"
#include "toastmanager.h"
#include "uitranslator.h"
#include "zkquickview.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QFontDatabase>
#include <QLoggingCategory>
#include <QMutex>
#include <QOpenGLContext>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QResource>
#include <QSqlDatabase>
#include <QStandardPaths>
#include <QSurfaceFormat>
#include <QTimer>
#include <cstdio>
#include <future>
#include <utility>

Q_LOGGING_CATEGORY(lcStartup, "zelkor.startup")

namespace {

QFile *g_logFile = nullptr;
QMutex g_logMutex;
QtMessageHandler g_previousHandler = nullptr;

const char *levelName(QtMsgType type)
{
    switch (type) {
    case QtDebugMsg:
        return "debug";
    case QtInfoMsg:
        return "info";
    case QtWarningMsg:
        return "warning";
    case QtCriticalMsg:
        return "critical";
    case QtFatalMsg:
        return "fatal";
    }
    return "unknown";
}

void logFileHandler(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    {
        QMutexLocker lock(&g_logMutex);
        if (g_logFile) {
            const QByteArray line
                = QDateTime::currentDateTime().toString(Qt::ISODateWithMs).toUtf8() + ' '
                + levelName(type) + ' ' + (context.category ? context.category : "default") + ": "
                + message.toUtf8() + '\n';
            g_logFile->write(line);
            g_logFile->flush();
        }
    }
    if (g_previousHandler)
        g_previousHandler(type, context, message);
}

const char *const ApplicationFonts[] = {
    ":/fonts/MaterialIconsOutlined-Regular.otf",
    ":/fonts/MaterialSymbolsOutlined.ttf",
    ":/fonts/Exo2-VariableFont_wght.ttf",
    ":/fonts/Exo2-Italic-VariableFont_wght.ttf",
    ":/fonts/Inconsolata-VariableFont_wdth,wght.ttf",
    ":/fonts/Inter-VariableFont_opsz,wght.ttf",
    ":/fonts/Inter-Italic-VariableFont_opsz,wght.ttf",
    ":/fonts/JetBrainsMono-VariableFont_wght.ttf",
    ":/fonts/JetBrainsMono-Italic-VariableFont_wght.ttf",
};

// The font's bytes where the executable holds them. Registered by file name, a resource font is
// copied whole into memory twice, once when registered and again when first drawn (the icon font
// alone is 10 MB); registered as data, both read the executable's own pages, only those needed.
QByteArray resourceFontData(const QString &path)
{
    const QResource resource(path);
    if (!resource.isValid())
        return {};
    if (resource.compressionAlgorithm() != QResource::NoCompression)
        return resource.uncompressedData();
    return QByteArray::fromRawData(reinterpret_cast<const char *>(resource.data()),
                                   qsizetype(resource.size()));
}

// The fonts are parsed on a worker while start-up reads its settings, catalogue and working set:
// the icon font alone is 10 MB. The font database locks itself; nothing draws text before
// useFonts() has waited for them.
std::future<QStringList> registerFonts()
{
    return std::async(std::launch::async, [] {
        QStringList failed;
        for (const char *font : ApplicationFonts) {
            const QByteArray data = resourceFontData(QString::fromLatin1(font));
            if (data.isEmpty() || QFontDatabase::addApplicationFontFromData(data) < 0)
                failed << QString::fromLatin1(font);
        }
        // Each added font empties the database, which the first text would otherwise fill again
        // on the window's thread, reading the system's fonts and parsing these once more.
        QFontDatabase::families();
        return failed;
    });
}

bool hasDisplay()
{
    const QString platform = QGuiApplication::platformName();
    return platform == QLatin1String("xcb") || platform.startsWith(QLatin1String("wayland"));
}

// The first window waits for the OpenGL driver to load (with a software rasteriser, its code
// generator too), tens of milliseconds. A context made and dropped on a worker loads it while
// start-up does the rest; the window then finds it loaded. Only where the scene graph draws with
// OpenGL on a display.
std::future<void> prepareGraphicsDriver()
{
    if (!hasDisplay() || QQuickWindow::graphicsApi() != QSGRendererInterface::OpenGL
        || !qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND"))
        return {};
    return std::async(std::launch::async, [] {
        QOpenGLContext context;
        context.create();
    });
}

// Without a session bus (a bare X session trackside), the first connection to it launches one
// and waits for it, tens of milliseconds; the window's accessibility asks for it before its first
// frame. Connecting from a worker while start-up does the rest leaves the window a bus to find.
std::future<void> connectSessionBus()
{
    if (!hasDisplay())
        return {};
    return std::async(std::launch::async, [] { QDBusConnection::sessionBus(); });
}

// Every library load waits for the one in progress, and the OpenGL driver's takes tens of
// milliseconds: the channel catalogue's database driver, needed before the window, loads first.
void loadDatabaseDriver()
{
    const QString connection = QStringLiteral("zk-driver-load");
    QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
    QSqlDatabase::removeDatabase(connection);
}

void useFonts(std::future<QStringList> registered)
{
    for (const QString &font : registered.get())
        qCWarning(lcStartup) << "Failed to load font" << font;
    QFont::insertSubstitution(QStringLiteral("monospace"), QStringLiteral("Inconsolata"));
    QFont font(QStringLiteral("Inter"));
    font.setPixelSize(13);
    QGuiApplication::setFont(font);
}

void setIdentity()
{
    QCoreApplication::setOrganizationName(QStringLiteral("Zelkor"));
    QCoreApplication::setOrganizationDomain(QStringLiteral("zelkor.example"));
    QCoreApplication::setApplicationName(QStringLiteral("Halvoran"));
    QCoreApplication::setApplicationVersion(QStringLiteral(ZK_APPLICATION_VERSION));
}

void makeDirectory(const QString &path)
{
    QDir dir(path);
    if (dir.exists())
        return;
    qCInfo(lcStartup) << "Making" << dir.absolutePath();
    dir.mkpath(QStringLiteral("."));
}

// Reads "client.bin" into `document`. A file that exists but does not parse is kept aside under a
// dated name so that the next save cannot overwrite what the user may still want back.
startup::ClientDocumentLoad loadClientDocument(const QString &path,
                                               std::shared_ptr<api::HalvoranClientConfig> document)
{
    startup::ClientDocumentLoad result;
    if (!QFileInfo::exists(path))
        return result;
    result.loaded = loadMessageFromFile(path, document);
    if (result.loaded)
        return result;
    document->Clear();
    const QString keptAs = path + QStringLiteral(".corrupt-")
        + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    if (QFile::rename(path, keptAs)) {
        result.keptAs = keptAs;
        qCWarning(lcStartup) << "client.bin could not be read; kept as" << keptAs;
    } else {
        qCWarning(lcStartup) << "client.bin could not be read and could not be moved aside";
    }
    return result;
}

} // namespace

namespace startup {

QFile *logFile()
{
    return g_logFile;
}

bool openLogFile(const QString &directory)
{
    closeLogFile();
    QDir dir(directory);
    auto file = std::make_unique<QFile>(dir.absoluteFilePath(QStringLiteral("app.log")));
    if (file->open(QIODevice::ReadOnly)) {
        const qint64 size = file->size();
        file->close();
        if (size > LogRotationBytes) {
            const QString old = dir.absoluteFilePath(QStringLiteral("app.log.old"));
            QFile::remove(old);
            QFile::rename(file->fileName(), old);
        }
    }
    if (!file->open(QIODevice::Append))
        return false;
    {
        QMutexLocker lock(&g_logMutex);
        g_logFile = file.release();
    }
    QtMessageHandler previous = qInstallMessageHandler(logFileHandler);
    if (previous != logFileHandler)
        g_previousHandler = previous;
    qCInfo(lcStartup, "\n\n=== App Start ===\n");
    return true;
}

void closeLogFile()
{
    QMutexLocker lock(&g_logMutex);
    if (!g_logFile)
        return;
    g_logFile->close();
    delete g_logFile;
    g_logFile = nullptr;
}

QLocale chooseLocale(SettingsPresenter *settings, const QLocale &systemLocale,
                     const zelkor::CommandLineParser *parser)
{
    QLocale chosen = systemLocale;
    const QString configured = settings->locale();
    if (configured.isEmpty()) {
        qCInfo(lcStartup).noquote() << "Cfg locale empty. Initializing with " + systemLocale.name();
        settings->set_locale(systemLocale.name());
    } else {
        const QLocale stored(configured);
        if (stored.name() == QLatin1String("C")) {
            qCInfo(lcStartup).noquote() << "Cfg locale " + configured
                    + " invalid. Re-initializing with " + systemLocale.name();
            settings->set_locale(systemLocale.name());
        } else {
            qCInfo(lcStartup).noquote() << "Cfg locale " + stored.name();
            chosen = stored;
        }
    }
    if (parser && parser->isLocaleSet()) {
        const QLocale argument(parser->localeValue());
        qCInfo(lcStartup).noquote() << "Arg locale " + argument.name();
        chosen = argument;
    }
    return chosen;
}

void afterFirstFrame(QQuickWindow *window, int fallbackMs, std::function<void()> work)
{
    auto pending = std::make_shared<std::function<void()>>(std::move(work));
    const auto runOnce = [pending] {
        // Taken out first: the work may spin an event loop in which the other trigger fires.
        std::function<void()> run = std::exchange(*pending, nullptr);
        if (run)
            run();
    };
    // An exposed window has its first frame: both render loops render it while handling the
    // expose event, the threaded one keeping the window's thread waiting until it is swapped.
    if (window->isExposed()) {
        QTimer::singleShot(0, window, runOnce);
        return;
    }
    // The render thread swaps; the window's own thread runs the work.
    QObject::connect(window, &QQuickWindow::frameSwapped, window, runOnce,
                     Qt::ConnectionType(Qt::SingleShotConnection | Qt::QueuedConnection));
    QTimer::singleShot(fallbackMs, window, runOnce);
}

bool copyChannelDatabase(const QString &shippedPath, const QString &workingPath)
{
    const QString temporary = workingPath + QStringLiteral(".tmp");
    QFile::remove(temporary);
    // rename(2) replaces the target in one step; QFile::rename refuses an existing target.
    const bool copied = QFile::copy(shippedPath, temporary)
        && std::rename(QFile::encodeName(temporary).constData(),
                       QFile::encodeName(workingPath).constData())
            == 0;
    if (!copied) {
        QFile::remove(temporary);
        qCWarning(lcStartup) << "Failed to copy channels.db from" << shippedPath << "to"
                             << workingPath;
    }
    return copied;
}

} // namespace startup

int runHalvoran(int argc, char **argv)
{
    qputenv("QML_XHR_ALLOW_FILE_READ", "1");
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(
        Qt::HighDpiScaleFactorRoundingPolicy::Round);
    // The framebuffer plots draw with OpenGL; every other scene graph shares that backend.
    QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);

    // Help, version and command-line errors are answered before the GUI application exists, so
    // that they need no display (a terminal over SSH, a build script).
    if (zelkor::CommandLineParser::endsProcess(argc, argv)) {
        QCoreApplication console(argc, argv);
        setIdentity();
        // Help and version end the process in the parse; what returns is a printed error.
        zelkor::CommandLineParser::create(&console)->parse(QCoreApplication::arguments());
        return 1;
    }

    QApplication application(argc, argv);
    // The identity comes before the command line so that --version prints the version.
    setIdentity();
    std::unique_ptr<zelkor::CommandLineParser> parser
        = zelkor::CommandLineParser::createAndParse(&application);

    QSurfaceFormat format = QSurfaceFormat::defaultFormat();
    format.setSwapInterval(0);
    QSurfaceFormat::setDefaultFormat(format);
    std::future<QStringList> fonts = registerFonts();
    const std::future<void> bus = connectSessionBus();
    loadDatabaseDriver();
    std::unique_ptr<QQmlEngine> mainViewEngine = prepareMainViewEngine();
    const std::future<void> graphics = prepareGraphicsDriver();

    const QString dataDirectory = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    makeDirectory(dataDirectory);
    startup::openLogFile(dataDirectory);

    const QLocale systemLocale;
    qCInfo(lcStartup).noquote() << "Default locale " + systemLocale.name();
    // The credential store is read once the window is on screen (completeAfterFirstFrame).
    SettingsPresenter settings(ProtectedSettings::shared(),
                               SettingsPresenter::PasswordReading::Later);
    SavedCredentialsModel savedCredentials(ProtectedSettings::shared(),
                                           SavedCredentialsModel::Reading::Later);
    const QLocale locale = startup::chooseLocale(&settings, systemLocale, parser.get());

    UiTranslator translator(&application, QStringLiteral("halvoran"));
    qCInfo(lcStartup).noquote() << "Using locale " + locale.name();
    translator.load(locale);

    ChannelManager channelManager(QStringLiteral("display_"), locale.name());
    QMetaObject::invokeMethod(&channelManager, &ChannelManager::loadFixedChannelsFromDatabaseFile,
                              Qt::QueuedConnection);

    ConfigurationPresenter configuration(&channelManager, QStringLiteral("api"),
                                         api::EnumReflectionAnchor_descriptor()->file());

    const QString clientPath = QDir(dataDirectory).absoluteFilePath(QStringLiteral("client.bin"));
    auto clientDocument = std::make_shared<api::HalvoranClientConfig>();
    const startup::ClientDocumentLoad clientLoad = loadClientDocument(clientPath, clientDocument);
    migrateViewState(&settings, clientDocument.get());
    configuration.setBinaryClientConfiguration(clientDocument);

    WindowContext context;
    context.config = &configuration;
    context.channelManager = &channelManager;
    context.settingsPresenter = &settings;
    context.savedCredentialsModel = &savedCredentials;

    // ---- SERVICES AND WIRING -------------------------------------------------------------------
    // The services live in one struct after the core objects, so they go first, in reverse order
    // of creation.
    const CoreObjects core { &settings, &channelManager, &configuration, clientPath, QString() };
    ApplicationServices services;
    services::createMathsServices(services, core);

    makeDirectory(QDir(dataDirectory).absoluteFilePath(QStringLiteral("device")));
    startup::copyChannelDatabase(shippedfiles::path(QStringLiteral("channels.db")),
                                 dataDirectory + QStringLiteral("/device/channels.db"));

    services::createLiveServices(services, core);
    services::publish(services, context);
    // ---- END OF SERVICES AND WIRING ------------------------------------------------------------

    useFonts(std::move(fonts));
    QCoreApplication::processEvents();

    WindowList windows;
    QObject::connect(
        &settings, &SettingsPresenter::windowCountChanged,
        [&context, &windows](int count) { applyWindowCount(context, windows, count); });
    const int windowCount
        = std::max(MinimumWindowCount, std::min(settings.windowCount(), MaximumWindowCount));
    for (int i = 0; i < windowCount; ++i)
        windows.push_back(
            createQuickWindow(context, windowName(i), i, i == 0 ? mainViewEngine.get() : nullptr));
    startup::afterFirstFrame(windows.front().get(), startup::AfterFirstFrameFallbackMs,
                             [&services, &settings, &savedCredentials] {
                                 services::completeAfterFirstFrame(services, &settings,
                                                                   &savedCredentials);
                             });

    if (!clientLoad.keptAs.isEmpty()) {
        ToastManager::instance().show(
            QCoreApplication::translate("Startup",
                                        "client.bin could not be read; it was kept as "
                                        "%1 and an empty configuration was started.")
                .arg(clientLoad.keptAs),
            ToastManager::Warning);
    }

    QObject::connect(&settings, &SettingsPresenter::localeChanged, &application,
                     [&translator, &channelManager, &windows](const QString &code) {
                         services::changeLanguage(code, translator, channelManager, windows);
                     });

    const int exitCode = application.exec();

    startup::closeLogFile();
    windows.clear();
    mainViewEngine.reset();
    return exitCode;
}
