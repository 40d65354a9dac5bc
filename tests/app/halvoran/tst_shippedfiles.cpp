#include "shippedfiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <QUuid>

// Where a shipped file is found: beside the executable (the build tree) before the installed data
// folder, and beside the executable when neither has it. The test program's own folder stands for
// the executable's; each case uses a name of its own, so that runs side by side never meet.
class TestShippedFiles : public QObject
{
    Q_OBJECT

    QStringList m_made;

    static QString besideDir() { return QCoreApplication::applicationDirPath(); }
    static QString installedDir()
    {
        return QDir::cleanPath(besideDir() + QStringLiteral("/" ZK_INSTALLED_DATA_FROM_BIN));
    }

    void make(const QString &path)
    {
        const QString folder = QFileInfo(path).absolutePath();
        QVERIFY(QDir().mkpath(folder));
        m_made.append(folder);
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }

private slots:
    void cleanup()
    {
        for (const QString &folder : std::as_const(m_made))
            QDir(folder).removeRecursively();
        m_made.clear();
    }

    void path_data()
    {
        QTest::addColumn<bool>("beside");
        QTest::addColumn<bool>("installed");
        QTest::addColumn<QString>("expected");
        QTest::newRow("build tree") << true << false << "beside";
        QTest::newRow("installed tree") << false << true << "installed";
        QTest::newRow("both: the build tree wins") << true << true << "beside";
        QTest::newRow("neither: named beside the executable") << false << false << "beside";
    }

    void path()
    {
        QFETCH(bool, beside);
        QFETCH(bool, installed);
        QFETCH(QString, expected);
        const QString name = QStringLiteral("shipped-")
            + QUuid::createUuid().toString(QUuid::WithoutBraces) + QStringLiteral("/file.db");
        if (beside)
            make(besideDir() + QLatin1Char('/') + name);
        if (installed)
            make(installedDir() + QLatin1Char('/') + name);
        const QString dir = expected == QLatin1String("beside") ? besideDir() : installedDir();
        QCOMPARE(QDir::cleanPath(shippedfiles::path(name)),
                 QDir::cleanPath(dir + QLatin1Char('/') + name));
    }
};

QTEST_GUILESS_MAIN(TestShippedFiles)
#include "tst_shippedfiles.moc"
