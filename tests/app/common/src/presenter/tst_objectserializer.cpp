/*
 * Saves a QObject's properties through ObjectSerializer into a temporary directory, loads them
 * back and checks what survives. The tests store the object built by filled() and then load into a
 * fresh object, either of the same type or of another with a matching label property. Damaged
 * content and names that point outside the directory must make load() return false and leave the
 * target object and neighbouring files as they were. The file is a ConfigPackage container around
 * indented JSON, so its text is inspected after unpacking.
 */
#include "configpackage.h"
#include "logcapture.h"
#include "objectserializer.h"

#include <QFile>
#include <QJSValue>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The property kinds cover cases that come out differently: plain values, containers, a script
// value that is left out of the file, an unset variant that is written as null, and a property
// without a setter.
class Stored : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int count MEMBER m_count)
    Q_PROPERTY(QString label MEMBER m_label)
    Q_PROPERTY(bool enabled MEMBER m_enabled)
    Q_PROPERTY(QVariantList values MEMBER m_values)
    Q_PROPERTY(QVariantMap options MEMBER m_options)
    Q_PROPERTY(QJSValue script READ script WRITE setScript)
    Q_PROPERTY(QVariant nothing MEMBER m_nothing)
    Q_PROPERTY(int fixed READ fixed CONSTANT)

public:
    int fixed() const { return 3; }
    QJSValue script() const { return m_script; }
    void setScript(const QJSValue &script) { m_script = script; }

    int m_count = 0;
    QString m_label;
    bool m_enabled = false;
    QVariantList m_values;
    QVariantMap m_options;
    QJSValue m_script;
    QVariant m_nothing;
};

// A different type that shares one property name with Stored.
class Other : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString label MEMBER m_label)
    Q_PROPERTY(double ratio MEMBER m_ratio)

public:
    QString m_label;
    double m_ratio = 0.5;
};

// The parent owns the result, so callers pass it on without deleting it; it lives until the test
// object is destroyed. m_nothing is left unset here, which gives the null in the saved JSON.
Stored *filled(QObject *parent)
{
    auto *object = new Stored;
    object->setParent(parent);
    object->setObjectName(QStringLiteral("gauge1"));
    object->m_count = 42;
    object->m_label = QStringLiteral("Oil temp");
    object->m_enabled = true;
    object->m_values = { 1, 2.5, QStringLiteral("x") };
    object->m_options = { { QStringLiteral("mode"), QStringLiteral("dial") } };
    object->m_script = QJSValue(7);
    return object;
}

// A failed unpack comes back as an empty array. A contains() check then fails, but a negated one
// passes, so it needs a positive check before it.
QByteArray plainContent(const QString &path)
{
    const ConfigPackage::Unpacked unpacked = ConfigPackage::unpackFromFile(path);
    return unpacked.ok ? unpacked.data : QByteArray();
}

} // namespace

class TestObjectSerializer : public QObject
{
    Q_OBJECT

private slots:
    void roundTrip()
    {
        QTemporaryDir dir;
        ObjectSerializer serializer(dir.path());
        serializer.save(filled(this), QStringLiteral("gauge"));
        QVERIFY(QFile::exists(dir.filePath("gauge")));

        const QByteArray json = plainContent(dir.filePath("gauge"));
        QVERIFY(json.contains("\n    \"count\": 42")); // indented layout
        QVERIFY(json.contains("\"objectName\": \"gauge1\""));
        QVERIFY(json.contains("\"nothing\": null"));
        QVERIFY(!json.contains("\"script\""));

        Stored restored;
        // Filled in beforehand, because a fresh variant is already invalid and could not show
        // whether the null overwrote it.
        restored.m_nothing = QStringLiteral("kept");
        QVERIFY(serializer.load(&restored, QStringLiteral("gauge")));
        QCOMPARE(restored.objectName(), QStringLiteral("gauge1"));
        QCOMPARE(restored.m_count, 42);
        QCOMPARE(restored.m_label, QStringLiteral("Oil temp"));
        QCOMPARE(restored.m_enabled, true);
        QCOMPARE(restored.m_values, (QVariantList { 1, 2.5, QStringLiteral("x") }));
        QCOMPARE(restored.m_options.value("mode"), QVariant("dial"));
        QCOMPARE(restored.m_nothing, QVariant("kept")); // null leaves the property alone
        QVERIFY(restored.m_script.isUndefined());
    }

    // Keys without a matching property, such as count, do not make the load fail, and ratio, which
    // the file lacks, keeps its 0.5.
    void otherType()
    {
        QTemporaryDir dir;
        ObjectSerializer serializer(dir.path());
        serializer.save(filled(this), QStringLiteral("gauge"));
        Other other;
        QVERIFY(serializer.load(&other, QStringLiteral("gauge")));
        QCOMPARE(other.m_label, QStringLiteral("Oil temp"));
        QCOMPARE(other.m_ratio, 0.5);
    }

    void damagedFiles_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("flipByte");
        QTest::newRow("one byte changed") << QByteArray() << true;
        // Readable JSON that was not packed: the load must not fall back to parsing raw text.
        QTest::newRow("not a package") << QByteArray("{\"count\": 7}") << false;
        QTest::newRow("empty file") << QByteArray("") << false;
        QTest::newRow("sealed non-JSON") << ConfigPackage::packageToString("count=7") << false;
    }
    void damagedFiles()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, flipByte);
        QTemporaryDir dir;
        ObjectSerializer serializer(dir.path());
        const QString path = dir.filePath("gauge");
        serializer.save(filled(this), QStringLiteral("gauge"));
        QFile file(path);
        if (flipByte) {
            QVERIFY(file.open(QIODevice::ReadWrite));
            QByteArray bytes = file.readAll();
            // XOR with a nonzero mask is certain to change the byte, for example 0x41 becomes
            // 0x61. The length stays the same, so writing from the start replaces the whole file.
            bytes[bytes.size() / 2] = char(bytes[bytes.size() / 2] ^ 0x20);
            // After readAll() the position is at the end, and writing there would append a second
            // copy.
            file.seek(0);
            file.write(bytes);
        } else {
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(content);
        }
        file.close();

        Stored restored;
        // The intact file would bring "gauge1" and 42, so the old name and a zero count show that
        // nothing was applied before the failure.
        restored.setObjectName(QStringLiteral("before"));
        QVERIFY(!serializer.load(&restored, QStringLiteral("gauge")));
        QCOMPARE(restored.objectName(), QStringLiteral("before"));
        QCOMPARE(restored.m_count, 0);
    }

    void clearThenLoad()
    {
        QTemporaryDir dir;
        ObjectSerializer serializer(dir.path());
        serializer.save(filled(this), QStringLiteral("gauge"));
        serializer.clear(QStringLiteral("gauge"));
        QVERIFY(!QFile::exists(dir.filePath("gauge")));
        Stored restored;
        QVERIFY(!serializer.load(&restored, QStringLiteral("gauge")));
        serializer.clear(QStringLiteral("gauge")); // a missing file is no error
    }

    void refusedNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("slash") << "sub/gauge";
        QTest::newRow("backslash") << "sub\\gauge";
        QTest::newRow("parent") << "..";
        QTest::newRow("dots inside") << "a..b";
        QTest::newRow("absolute") << "/tmp/gauge";
    }
    void refusedNames()
    {
        QFETCH(QString, name);
        QTemporaryDir outer;
        QVERIFY(QDir(outer.path()).mkdir("store"));
        QVERIFY(QDir(outer.path()).mkdir("sub"));
        const QString store = outer.filePath("store");
        ObjectSerializer serializer(store);
        // Puts a real file where "../victim" leads from the store, so the failed load below comes
        // from the name being refused and not from a missing target.
        ObjectSerializer outside(outer.path());
        outside.save(filled(this), QStringLiteral("victim"));

        zktest::LogCapture log;
        serializer.save(filled(this), name);
        QVERIFY(QDir(store).isEmpty());
        QVERIFY(QDir(outer.filePath("sub")).isEmpty());
        QVERIFY(log.contains(QStringLiteral("refused")));

        Stored restored;
        QVERIFY(!serializer.load(&restored, name));
        QVERIFY(!serializer.load(&restored, QStringLiteral("../victim")));
        serializer.clear(QStringLiteral("../victim"));
        QVERIFY(QFile::exists(outer.filePath("victim")));
    }
};

QTEST_GUILESS_MAIN(TestObjectSerializer)
#include "tst_objectserializer.moc"
