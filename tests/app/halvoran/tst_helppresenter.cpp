/*
 * Tests the help presenter, which turns a topic into a title, a page address and an address for
 * the embedded view, and keeps track of whether the help panel is shown. Most cases build a
 * presenter on a fixed base address, open a topic and compare the resulting properties or count
 * the change signals. Topic files are written to a temporary directory and loaded to check how
 * pages map to topics. The browser case puts its own handler in place of the system's, so no
 * browser is started.
 */
#include "helppresenter.h"

#include <QDesktopServices>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

// Captures what the presenter hands to the system's browser.
class UrlCatcher : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    // QDesktopServices calls this by its name, so it must remain a slot with a single QUrl
    // parameter.
    void open(const QUrl &url) { opened << url; }
};

class TestHelpPresenter : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    const QString m_base = QStringLiteral("https://docs.zelkor.example/halvoran/");

    QString topicFile(const QByteArray &yaml)
    {
        // The counter lives on between calls, so each call gets a new file, topics1.yaml,
        // topics2.yaml and so on, and no case reads the text of another.
        static int n = 0;
        const QString path = m_dir.filePath(QStringLiteral("topics%1.yaml").arg(++n));
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write(yaml);
        return path;
    }

private slots:
    void initialState()
    {
        HelpPresenter help(m_base);
        QCOMPARE(help.activeTitle(), QStringLiteral("Online Help"));
        // A base address alone opens nothing: both addresses stay empty until a topic is opened or
        // the panel is toggled.
        QVERIFY(help.activeUrl().isEmpty());
        QVERIFY(help.embedUrl().isEmpty());
        QVERIFY(!help.panelVisible());
    }

    void titles_data()
    {
        QTest::addColumn<QString>("topic");
        QTest::addColumn<QString>("title");
        QTest::newRow("maths") << "functions/maths"
                               << "Maths";
        // The title comes from the part after the last slash. Dashes and underscores become
        // spaces, and each word gets one capital with the rest in lower case, so ENGINE_speed
        // gives Engine Speed.
        QTest::newRow("dash") << "functions/switch-logic"
                              << "Switch Logic";
        QTest::newRow("abbreviation") << "functions/imu"
                                      << "Imu";
        QTest::newRow("underscore") << "ENGINE_speed"
                                    << "Engine Speed";
        // Nothing follows the last slash here, so the whole topic is used, slash included.
        QTest::newRow("trailing slash") << "functions/"
                                        << "Functions/";
        QTest::newRow("slash") << "/"
                               << "/";
        QTest::newRow("empty") << ""
                               << "Online Help";
    }

    void titles()
    {
        QFETCH(QString, topic);
        QFETCH(QString, title);
        QCOMPARE(HelpPresenter::titleForTopic(topic), title);
    }

    void addresses_data()
    {
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("topic");
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("embed");
        const QString b = m_base;
        QTest::newRow("topic") << b << "functions/maths" << b + "functions/maths/"
                               << b + "functions/maths/index.embed.html";
        // Slashes around the topic are dropped and a single one is added at the end, so this row
        // gives the same addresses as the one above.
        QTest::newRow("slashes stripped") << b << "//functions/maths//" << b + "functions/maths/"
                                          << b + "functions/maths/index.embed.html";
        // Once stripped, this topic is empty, so the page is the base itself and the embedded page
        // lies directly under it.
        QTest::newRow("root") << b << "/" << b << b + "index.embed.html";
        // The base is passed without its last slash, and the presenter has to add it before
        // joining the topic.
        QTest::newRow("slash added") << b.chopped(1) << "x" << b + "x/" << b + "x/index.embed.html";
        QTest::newRow("no base") << ""
                                 << "functions/maths"
                                 << ""
                                 << "";
    }

    void addresses()
    {
        QFETCH(QString, base);
        QFETCH(QString, topic);
        QFETCH(QString, page);
        QFETCH(QString, embed);
        HelpPresenter help(base);
        help.open(topic);
        // The topic is kept as it was passed, even where the address uses a stripped form of it.
        QCOMPARE(help.activeTopic(), topic);
        QCOMPARE(help.activeUrl(), page);
        QCOMPARE(help.embedUrl(), embed);
        // The panel is shown even in the row without a base, where both addresses are empty.
        QVERIFY(help.panelVisible());
    }

    void openTwiceEmitsOnce()
    {
        HelpPresenter help(m_base);
        QSignalSpy topic(&help, &HelpPresenter::activeTopicChanged);
        QSignalSpy url(&help, &HelpPresenter::activeUrlChanged);
        QSignalSpy visible(&help, &HelpPresenter::panelVisibleChanged);
        help.open(QStringLiteral("functions/maths"));
        // The second call changes no value, so it must not send any of the three signals again.
        help.open(QStringLiteral("functions/maths"));
        QCOMPARE(topic.size(), 1);
        QCOMPARE(url.size(), 1);
        QCOMPARE(visible.size(), 1);
    }

    void toggleOpensTheContextTopic()
    {
        HelpPresenter help(m_base);
        help.toggle();
        QVERIFY(help.panelVisible());
        // No context topic has been set, so the panel opens on the root of the help pages with the
        // default title.
        QCOMPARE(help.activeTitle(), QStringLiteral("Online Help"));
        QCOMPARE(help.activeUrl(), m_base);
        help.toggle();
        QVERIFY(!help.panelVisible());
    }

    void unknownPageWithoutTopicsEmitsNothing()
    {
        HelpPresenter help(m_base);
        QSignalSpy context(&help, &HelpPresenter::contextTopicChanged);
        help.setContextFromPage(QStringLiteral("nowhere"));
        QVERIFY(help.contextTopic().isEmpty());
        QCOMPARE(context.size(), 0);
    }

    // Shares its name with the helper above. Qt Test runs this one, as it is a private slot
    // without parameters.
    void topicFile()
    {
        HelpPresenter help(m_base);
        QVERIFY(help.loadTopics(topicFile("baseUrl: https://other.example/help\n"
                                          "defaultTopic: start\n"
                                          "topics:\n"
                                          "  ' maths ': ' functions/maths '\n"
                                          "  '  ': dropped\n"
                                          "  blank: ''\n"
                                          "  nulled: ~\n")));
        // The base in the file replaces the one given to the constructor and gets its missing
        // slash.
        QCOMPARE(help.baseUrl(), QStringLiteral("https://other.example/help/"));
        // Spaces around the page name and the topic are trimmed, so ' maths ' is found as maths.
        QCOMPARE(help.topicForPage(QStringLiteral("maths")), QStringLiteral("functions/maths"));
        // Empty and null topics fall back to the default one, as do unlisted pages. Page names are
        // case-sensitive, so Maths counts as unlisted.
        QCOMPARE(help.topicForPage(QStringLiteral("blank")), QStringLiteral("start"));
        QCOMPARE(help.topicForPage(QStringLiteral("nulled")), QStringLiteral("start"));
        QCOMPARE(help.topicForPage(QStringLiteral("Maths")), QStringLiteral("start"));

        // Opens the panel first, to show that a new context also moves a panel that is already
        // open from topic a to the maths page.
        help.open(QStringLiteral("a"));
        help.setContextFromPage(QStringLiteral("maths"));
        QCOMPARE(help.contextTopic(), QStringLiteral("functions/maths"));
        QCOMPARE(help.activeUrl(), QStringLiteral("https://other.example/help/functions/maths/"));
    }

    void badTopicFilesChangeNothing_data()
    {
        QTest::addColumn<QByteArray>("yaml");
        // Valid YAML with a usable topic map, but without baseUrl the whole file is refused.
        QTest::newRow("no base") << QByteArray("defaultTopic: x\ntopics: {a: b}\n");
        QTest::newRow("empty base") << QByteArray("baseUrl: ''\n");
        QTest::newRow("not yaml") << QByteArray("baseUrl: [unclosed\n");
        QTest::newRow("not a map") << QByteArray("- a\n- b\n");
    }

    void badTopicFilesChangeNothing()
    {
        QFETCH(QByteArray, yaml);
        HelpPresenter help(m_base);
        // A good file is loaded first, so that a bad one which changed just the base or just the
        // topics would show below.
        QVERIFY(help.loadTopics(topicFile("baseUrl: https://kept.example/\ntopics: {p: t}\n")));
        QVERIFY(!help.loadTopics(topicFile(yaml)));
        QVERIFY(!help.loadTopics(m_dir.filePath(QStringLiteral("missing.yaml"))));
        QCOMPARE(help.baseUrl(), QStringLiteral("https://kept.example/"));
        QCOMPARE(help.topicForPage(QStringLiteral("p")), QStringLiteral("t"));
    }

    void openInBrowser()
    {
        UrlCatcher catcher;
        QDesktopServices::setUrlHandler(QStringLiteral("https"), &catcher, "open");
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &catcher, "open");
        HelpPresenter help(m_base);
        help.openInBrowser();
        // Nothing has been opened yet, so there is no address to hand over.
        QVERIFY(catcher.opened.isEmpty());
        help.open(QStringLiteral("functions/maths"));
        help.openInBrowser();
        QCOMPARE(catcher.opened, QList<QUrl> { QUrl(m_base + QStringLiteral("functions/maths/")) });

        // The catcher also listens for file addresses, so a count that stays at 1 shows that the
        // presenter passed on no local file.
        HelpPresenter local(QStringLiteral("file:///etc/"));
        local.open(QStringLiteral("passwd"));
        local.openInBrowser();
        QCOMPARE(catcher.opened.size(), 1);
        // The handlers are registered for the whole process, so they are removed before the
        // catcher goes out of scope.
        QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    }
};

QTEST_MAIN(TestHelpPresenter)
#include "tst_helppresenter.moc"
