/*
 * Checks how setup constants are read from and written to YAML, merged, converted to and from
 * protobuf, and reduced to one value per channel. Most tests build a ConstantsFile with the small
 * helpers or read one from a temporary file, run one function on it, and compare the result in the
 * short text form made by describe(). YAML comes in two forms, a list of named sections and a flat
 * map of channel keys, and writing gives the section form. Channel 0 marks an entry that reading,
 * writing and merging drop.
 */
#include "constantsfile.h"
#include "livecatalogue.h"
#include "testsupport.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <limits>

namespace {

// A section as "name: id=value/valueStr, ..." for compact comparisons.
QStringList describe(const ConstantsFile &doc)
{
    // Units are not part of the text, so tests that care about them compare them separately. An
    // entry for channel 6 with value 2.5, text "soft" and name "Six" gives "6=2.5/soft Six".
    QStringList out;
    for (const ConstantsSection &s : doc.sections) {
        QStringList entries;
        for (const ConstantsEntry &e : s.entries) {
            QString text = QStringLiteral("%1=%2").arg(e.channelId).arg(e.value);
            if (!e.valueStr.isEmpty())
                text += QLatin1Char('/') + e.valueStr;
            if (!e.name.isEmpty())
                text += QLatin1Char(' ') + e.name;
            entries << text;
        }
        out << s.name + QStringLiteral(": ") + entries.join(QStringLiteral(", "));
    }
    return out;
}

// Builds an entry in one expression for use in data rows. The optional texts default to empty,
// which describe() leaves out.
ConstantsEntry entry(ZelkorId::Raw id, double value, const QString &valueStr = {},
                     const QString &name = {}, const QString &units = {})
{
    ConstantsEntry e;
    e.channelId = id;
    e.value = value;
    e.valueStr = valueStr;
    e.name = name;
    e.units = units;
    return e;
}

// Takes the entries by value and moves them in, so a braced list can be passed without a second
// copy.
ConstantsSection section(const QString &name, QList<ConstantsEntry> entries)
{
    ConstantsSection s;
    s.name = name;
    s.entries = std::move(entries);
    return s;
}

// Returns an empty string when the file can't be opened, so a missing file fails a comparison with
// the expected text.
QString readAll(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll());
}

} // namespace

// Holds the temporary directory that the test files go into. Its slots pair up by name: a function
// ending in _data() fills the table, and the function without that ending runs once for each row.
class TestConstantsFile : public QObject
{
    Q_OBJECT

private slots:
    void read_data();
    void read();
    void readWithoutDocumentOrFile();
    void deepNestingFailsCleanly();
    void writeKeysAndValues();
    void writeFailureReportsAndKeepsNothingHalfWritten();
    void flatFormWrittenBackAsSectionsWithCatalogueNames();
    void merge_data();
    void merge();
    void quotedTextsSurviveARoundTrip();
    void mergeOfLargeFiles();
    void effectiveValues_data();
    void effectiveValues();
    void protoConversions();
    void constantKeys_data();
    void constantKeys();
    void fromValues();

private:
    // Writes the text to a new file and returns its path. A write failure ends the whole run
    // through qFatal(), since a test without its input would prove nothing.
    QString writeText(const QString &text)
    {
        // The counter rises on each call, so files written by different rows or tests don't
        // overwrite one another in the shared directory.
        const QString path = m_dir.filePath(QStringLiteral("c%1.yaml").arg(++m_count));
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(text.toUtf8()) < 0)
            qFatal("fixture not written");
        return path;
    }

    // Removes the directory and the files in it when the test object is destroyed.
    QTemporaryDir m_dir;
    int m_count = 0;
};

// The version column is compared for failing rows too, because a version read before the error is
// kept. The sections column uses the form made by describe().
void TestConstantsFile::read_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("error");
    QTest::addColumn<int>("version");
    QTest::addColumn<QStringList>("sections");

    // Entries with channel 0, no channel or a channel that is no number are dropped. 4294967297 is
    // 2^32 + 1 and comes out as channel 1, its low 32 bits. The value "nope" gives 0 but keeps its
    // entry. A missing and an empty section name both become "Section".
    QTest::newRow("section form") << QStringLiteral(R"(version: 1
kind: setup-constants
sections:
  - name: Car
    entries:
      - {channelId: 5, value: 1250, name: Mass, units: kg}
      - {channelId: 6, valueStr: soft}
      - {channelId: 0, value: 9}
      - {value: 3}
      - {channelId: abc, value: 4}
      - {channelId: 4294967297, value: 2.5}
      - {channelId: 7, value: nope}
  - entries: []
  - name: ""
)") << true << QString() << 1
                                  << QStringList { "Car: 5=1250 Mass, 6=0/soft, 1=2.5, 7=0",
                                                   "Section: ", "Section: " };
    QTest::newRow("version kept, no kind")
        << QStringLiteral("version: 7\nsections:\n  - name: A\n    entries:\n      - "
                          "{channelId: 1, value: 1}\n")
        << true << QString() << 7 << QStringList { "A: 1=1" };
    QTest::newRow("empty kind accepted") << QStringLiteral("kind: ''\nsections: [{name: A}]\n")
                                         << true << QString() << 1 << QStringList { "A: " };
    // Entries come out in the order of the key texts, not of the numbers: ' 42 ' starts with a
    // blank and sorts first, then '10' comes before '7'. An inner channelId replaces the key, so
    // '9' gives channel 11, but an inner 0 falls back to the key 10. A mapping without a value
    // gives 0.
    QTest::newRow("flat form")
        << QStringLiteral("constants:\n  ' 42 ': 1.5\n  '7': {value: 3, name: Seven}\n"
                          "  '8': {name: NoValue}\n  '9': {channelId: 11, value: 2}\n"
                          "  '10': {channelId: 0, value: 4}\n")
        << true << QString() << 1
        << QStringList { "Imported: 42=1.5, 10=4, 7=3 Seven, 8=0 NoValue, 11=2" };
    // An empty section list does not hide the flat map that follows it.
    QTest::newRow("flat form behind empty sections")
        << QStringLiteral("sections: []\nconstants: {'3': 2}\n") << true << QString() << 1
        << QStringList { "Imported: 3=2" };
    // An empty map still counts as constants, so the result is one section without entries and not
    // an error.
    QTest::newRow("flat form empty mapping") << QStringLiteral("constants: {}\n") << true
                                             << QString() << 1 << QStringList { "Imported: " };
    // The kind is compared with case, so a capital letter is enough to refuse the file.
    QTest::newRow("other kind") << QStringLiteral("kind: Setup-Constants\nsections: []\n") << false
                                << QStringLiteral("Unexpected kind 'Setup-Constants' (expected "
                                                  "setup-constants)")
                                << 1 << QStringList();
    QTest::newRow("root not a map") << QStringLiteral("- 1\n- 2\n") << false
                                    << QStringLiteral("Root must be a map") << 1 << QStringList();
    // The version 3 is still reported although the read fails.
    QTest::newRow("nothing to read")
        << QStringLiteral("version: 3\n") << false
        << QStringLiteral("No sections or constants in file") << 3 << QStringList();
    QTest::newRow("hex key") << QStringLiteral("constants: {'0x10': 1}\n") << false
                             << QStringLiteral("Invalid constants key '0x10'") << 1
                             << QStringList();
    QTest::newRow("zero key") << QStringLiteral("constants: {'0': 1}\n") << false
                              << QStringLiteral("Invalid constants key '0'") << 1 << QStringList();
    // The same number is accepted as a channelId in the section form above. As a flat key it is
    // refused, because parseConstantKey() allows no more than 32 bits.
    QTest::newRow("key beyond 32 bits")
        << QStringLiteral("constants: {'4294967297': 1}\n") << false
        << QStringLiteral("Invalid constants key '4294967297'") << 1 << QStringList();
    // A flat entry written as a bare scalar has to be a number. A text needs the mapping form with
    // valueStr.
    QTest::newRow("text value") << QStringLiteral("constants: {'5': soft}\n") << false
                                << QStringLiteral("Invalid value for constants key '5'") << 1
                                << QStringList();
    QTest::newRow("null value") << QStringLiteral("constants: {'5': }\n") << false
                                << QStringLiteral("Invalid value for constants key '5'") << 1
                                << QStringList();
}

void TestConstantsFile::read()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(QString, error);
    QFETCH(int, version);
    QFETCH(QStringList, sections);

    ConstantsFile doc;
    // The document starts with a section and the message with a text, so the test can tell what
    // the reader resets and what it leaves alone.
    doc.sections.append(section(QStringLiteral("stale"), { entry(1, 1) }));
    QString message = QStringLiteral("untouched");
    QCOMPARE(readConstantsYaml(writeText(text), &doc, &message), ok);
    QCOMPARE(doc.version, version);
    // A failed read must leave no sections behind, not even the stale one.
    if (!ok) {
        QCOMPARE(message, error);
        QVERIFY(doc.sections.isEmpty());
        return;
    }
    // On success the error text is left as the caller had it, so callers must go by the return
    // value and not by the text.
    QCOMPARE(message, QStringLiteral("untouched"));
    QCOMPARE(describe(doc), sections);
}

void TestConstantsFile::readWithoutDocumentOrFile()
{
    QString error;
    QVERIFY(!readConstantsYaml(writeText(QStringLiteral("constants: {}\n")), nullptr, &error));
    QCOMPARE(error, QStringLiteral("No document"));
    ConstantsFile doc;
    // Even a read that finds no file puts the version back to 1, so the old state of the document
    // is gone after a failed call.
    doc.version = 9;
    QVERIFY(!readConstantsYaml(QString(), &doc, &error));
    QCOMPARE(error, QStringLiteral("File not found"));
    QCOMPARE(doc.version, 1);
    QVERIFY(!readConstantsYaml(m_dir.filePath(QStringLiteral("missing.yaml")), &doc, &error));
    QCOMPARE(error, QStringLiteral("File not found"));
    // A parse error carries the YAML library's text; a null error pointer is allowed.
    const QString broken = writeText(QStringLiteral("sections: [\n  - {name: A\n"));
    QVERIFY(!readConstantsYaml(broken, &doc, &error));
    QVERIFY(!error.isEmpty());
    QVERIFY(!readConstantsYaml(broken, &doc, nullptr));
}

// 5000 nested lists must end in an ordinary failure with an error text. A parser that recursed
// without a limit could run out of stack here and take the process down.
void TestConstantsFile::deepNestingFailsCleanly()
{
    const QString deep
        = QString(QStringLiteral("[")).repeated(5000) + QString(QStringLiteral("]")).repeated(5000);
    ConstantsFile doc;
    QString error;
    QVERIFY(!readConstantsYaml(writeText(QStringLiteral("sections: ") + deep + QLatin1Char('\n')),
                               &doc, &error));
    QVERIFY(!error.isEmpty());
    QVERIFY(doc.sections.isEmpty());
}

// Compares the written text exactly, so a change in key order, indentation or number format fails
// here. The same file is then read back and compared as a document.
void TestConstantsFile::writeKeysAndValues()
{
    ConstantsFile doc;
    // Version 0 stands for "not set" here: the file gets version 1, while the 7 further down is
    // written as it is.
    doc.version = 0;
    // The entry for channel 0 is not written, so four of the five entries reach the file. 0.1 is
    // written with 17 significant digits, enough to read back the same double.
    doc.sections.append(section(
        QStringLiteral("Car"),
        { entry(5, 0, QStringLiteral("soft")),
          entry(6, 2.5, QStringLiteral("soft"), QStringLiteral("Six"), QStringLiteral("mm")),
          entry(0, 4), entry(7, std::numeric_limits<double>::quiet_NaN()), entry(8, 0.1) }));
    doc.sections.append(section(QString(), {}));
    const QString path = m_dir.filePath(QStringLiteral("written.yaml"));
    QString error;
    QVERIFY2(writeConstantsYaml(path, doc, &error), qPrintable(error));
    const QString text = readAll(path);
    // Keys in ascending order at every level; no "value" beside a text of a zero value.
    QCOMPARE(text, QStringLiteral(R"(kind: setup-constants
sections:
  - entries:
      - channelId: 5
        valueStr: soft
      - channelId: 6
        name: Six
        units: mm
        value: 2.5
        valueStr: soft
      - channelId: 7
        value: .nan
      - channelId: 8
        value: 0.10000000000000001
    name: Car
  - entries:
      []
    name: ""
version: 1)"));

    // The unnamed section is written with an empty name and comes back as "Section", so this part
    // of a document does not return unchanged.
    ConstantsFile back;
    QVERIFY(readConstantsYaml(path, &back, &error));
    QCOMPARE(describe(back),
             (QStringList { "Car: 5=0/soft, 6=2.5/soft Six, 7=nan, 8=0.1", "Section: " }));
    // NaN is not equal to itself, so the value needs std::isnan() and not a comparison.
    QVERIFY(std::isnan(back.sections[0].entries[2].value));

    doc.version = 7;
    QVERIFY(writeConstantsYaml(path, doc, &error));
    QVERIFY(readConstantsYaml(path, &back, &error));
    QCOMPARE(back.version, 7);

    // An empty document still has every root key.
    QVERIFY(writeConstantsYaml(path, ConstantsFile(), &error));
    // The exact text also fixes that the file ends without a line break.
    QCOMPARE(readAll(path), QStringLiteral("kind: setup-constants\nsections:\n  []\nversion: 1"));
}

void TestConstantsFile::writeFailureReportsAndKeepsNothingHalfWritten()
{
    const QString file = writeText(QStringLiteral("plain file\n"));
    QString error;
    QVERIFY(!writeConstantsYaml(QString(), ConstantsFile(), &error));
    QCOMPARE(error, QStringLiteral("No path"));
    // A path below a regular file can't be created whatever rights the user has, so the failure
    // does not depend on the account that runs the test.
    const QString under = file + QStringLiteral("/sub.yaml");
    QVERIFY(!writeConstantsYaml(under, ConstantsFile(), &error));
    // The message has to name the path that failed, so the user can see which file it was.
    QVERIFY2(error.contains(under), qPrintable(error));
    QVERIFY(!QFile::exists(under));
    QCOMPARE(readAll(file), QStringLiteral("plain file\n"));
}

void TestConstantsFile::flatFormWrittenBackAsSectionsWithCatalogueNames()
{
    // 0x01000005 is 16777221 in decimal, the first key in the YAML text below. The second key,
    // 16777222, is not in the catalogue.
    zktest::LiveCatalogue catalogue(
        { zktest::TestChannel(0x01000005, QStringLiteral("Mass"), QStringLiteral("kg")) });
    ConstantsFile doc;
    QString error;
    QVERIFY(readConstantsYaml(
        writeText(QStringLiteral("constants:\n  '16777221': 1250\n  '16777222': {value: 2, "
                                 "name: Mine, units: mm}\n")),
        &doc, &error));
    const QString path = m_dir.filePath(QStringLiteral("names.yaml"));
    // The catalogue is handed over for writing only. The read that follows gets none, so "Mass"
    // and "kg" must really be in the file.
    QVERIFY(writeConstantsYaml(path, doc, &error, catalogue.get()));
    ConstantsFile back;
    QVERIFY(readConstantsYaml(path, &back, &error));
    QCOMPARE(back.sections.size(), 1);
    QCOMPARE(back.sections[0].name, QStringLiteral("Imported"));
    QCOMPARE(back.sections[0].entries[0].name, QStringLiteral("Mass"));
    QCOMPARE(back.sections[0].entries[0].units, QStringLiteral("kg"));
    // Given names win over the catalogue's.
    QCOMPARE(back.sections[0].entries[1].name, QStringLiteral("Mine"));
    QCOMPARE(back.sections[0].entries[1].units, QStringLiteral("mm"));
    QVERIFY(readAll(path).startsWith(QStringLiteral("kind: setup-constants\nsections:")));
}

// The stats column lists new sections, added entries and updated entries, in that order.
void TestConstantsFile::merge_data()
{
    QTest::addColumn<QList<ConstantsSection>>("target");
    QTest::addColumn<QList<ConstantsSection>>("incoming");
    QTest::addColumn<QStringList>("result");
    QTest::addColumn<QList<int>>("stats");

    // Two sections share the name "Car" and both hold channel 1, so a row can show which of them a
    // merge changes.
    const QList<ConstantsSection> base {
        section("Car", { entry(1, 1, "", "One", "kg"), entry(2, 0, "txt", "Two") }),
        section("Car", { entry(1, 9) }),
    };
    // The incoming section has no name and becomes "Section". Its channel 0 entry is skipped and
    // not counted, which leaves two added.
    QTest::newRow("into empty") << QList<ConstantsSection>()
                                << QList<ConstantsSection> { section(
                                       "", { entry(1, 1), entry(0, 2), entry(3, 3) }) }
                                << QStringList { "Section: 1=1, 3=3" } << QList<int> { 1, 2, 0 };
    // Only the first "Car" changes. Channels 1 and 2 are updates, the first entry for channel 4 is
    // added and the second updates it, which makes one added and three updated. Channel 2 loses
    // its old text "txt" because the incoming entry has none.
    QTest::newRow("first of two same-named sections")
        << base
        << QList<ConstantsSection> { section(
               "Car", { entry(1, 5), entry(2, 7), entry(4, 4), entry(4, 6), entry(0, 1) }) }
        << QStringList { "Car: 1=5 One, 2=7 Two, 4=6", "Car: 1=9" } << QList<int> { 0, 1, 3 };
    // An empty incoming name keeps "One", a filled one replaces "Two" with "New". The value text
    // is replaced even by an empty one, so "txt" disappears.
    QTest::newRow("names kept, texts replaced")
        << base
        << QList<ConstantsSection> { section(
               "Car", { entry(1, 3, "", "", ""), entry(2, 0, "", "New", "") }) }
        << QStringList { "Car: 1=3 One, 2=0 New", "Car: 1=9" } << QList<int> { 0, 0, 2 };
    // "car" matches neither "Car" section and is appended as a section of its own.
    QTest::newRow("case-sensitive names")
        << base << QList<ConstantsSection> { section("car", { entry(1, 3) }) }
        << QStringList { "Car: 1=1 One, 2=0/txt Two", "Car: 1=9", "car: 1=3" }
        << QList<int> { 1, 1, 0 };
    // A section made by this merge is found again by a later incoming section of its name, and
    // an entry appended by it by a later entry of its channel.
    QTest::newRow("new section found again")
        << QList<ConstantsSection>()
        << QList<ConstantsSection> { section("New", { entry(4, 4), entry(4, 6) }),
                                     section("New", { entry(4, 8), entry(5, 5), entry(5, 7) }) }
        << QStringList { "New: 4=8, 4=6, 5=7" } << QList<int> { 1, 3, 2 };
}

// In the last row the first incoming section is taken over with both its entries for channel 4.
// The second one then updates the first of these to 8, adds channel 5 and updates it to 7. That
// makes one new section, three added and two updated.
void TestConstantsFile::merge()
{
    QFETCH(QList<ConstantsSection>, target);
    QFETCH(QList<ConstantsSection>, incoming);
    QFETCH(QStringList, result);
    QFETCH(QList<int>, stats);

    ConstantsFile t;
    t.sections = target;
    ConstantsFile in;
    in.sections = incoming;
    const ConstantsMergeStats s = mergeConstants(&t, in);
    QCOMPARE(describe(t), result);
    QCOMPARE((QList<int> { s.newSections, s.added, s.updated }), stats);
    // Units travel with a non-empty incoming text only.
    if (QTest::currentDataTag() == QByteArray("names kept, texts replaced"))
        QCOMPARE(t.sections[0].entries[0].units, QStringLiteral("kg"));

    // A null target is allowed and gives a result with all counts at zero.
    const ConstantsMergeStats none = mergeConstants(nullptr, in);
    QCOMPARE((QList<int> { none.newSections, none.added, none.updated }), (QList<int> { 0, 0, 0 }));
}

// Covers names, texts and units that YAML would read as a bool, a number or null if they were
// written without quotes. Were "1.50" read as a number, it could come back as "1.5" and no longer
// match its own section in a merge.
void TestConstantsFile::quotedTextsSurviveARoundTrip()
{
    const QString fixture = zktest::sourceDataDir() + "/constants/texts-that-look-typed.yaml";
    ConstantsFile doc;
    QString error;
    QVERIFY2(readConstantsYaml(fixture, &doc, &error), qPrintable(error));
    const QStringList expected { "Off: 1=0/N, 2=0/1.50", "007: 3=2.5 true",
                                 "1.50: ", "false: 4=0/007" };
    QCOMPARE(describe(doc), expected);
    // A plain ~ means null in YAML, so the unit only survives if it is quoted in the written file.
    QCOMPARE(doc.sections[1].entries[0].units, QStringLiteral("~"));

    // Export then import gives the same document, and merging one's own export changes nothing.
    const QString path = m_dir.filePath(QStringLiteral("round-trip.yaml"));
    QVERIFY2(writeConstantsYaml(path, doc, &error), qPrintable(error));
    ConstantsFile back;
    QVERIFY2(readConstantsYaml(path, &back, &error), qPrintable(error));
    QCOMPARE(describe(back), expected);
    QCOMPARE(back.sections[1].entries[0].units, QStringLiteral("~"));
    const QString second = m_dir.filePath(QStringLiteral("round-trip-2.yaml"));
    QVERIFY(writeConstantsYaml(second, back, &error));
    // Writing the document that was read back has to give the same text again, so repeated exports
    // don't drift.
    QCOMPARE(readAll(second), readAll(path));

    // The four entries are found in their own sections and updated with equal values. A section
    // name changed on the way would show up as a new section here.
    const ConstantsMergeStats stats = mergeConstants(&doc, back);
    QCOMPARE((QList<int> { stats.newSections, stats.added, stats.updated }),
             (QList<int> { 0, 0, 4 }));
    QCOMPARE(describe(doc), expected);
}

void TestConstantsFile::mergeOfLargeFiles()
{
    // Files of this size took minutes to merge when every lookup was a search.
    ConstantsFile manySections;
    // Section Si holds channel i + 1, because channel 0 would be dropped.
    for (int i = 0; i < 20000; ++i)
        manySections.sections.append(
            section(QStringLiteral("S%1").arg(i), { entry(ZelkorId::Raw(i + 1), i) }));
    ConstantsFile target;
    ConstantsMergeStats s = mergeConstants(&target, manySections);
    QCOMPARE((QList<int> { s.newSections, s.added, s.updated }), (QList<int> { 20000, 20000, 0 }));
    // The second merge finds all the sections by name and all the entries by channel, so nothing
    // is added.
    s = mergeConstants(&target, manySections);
    QCOMPARE((QList<int> { s.newSections, s.added, s.updated }), (QList<int> { 0, 0, 20000 }));
    QCOMPARE(target.sections.size(), 20000);

    ConstantsFile manyEntries;
    manyEntries.sections.append(section(QStringLiteral("Car"), {}));
    for (int i = 0; i < 100000; ++i)
        manyEntries.sections[0].entries.append(entry(ZelkorId::Raw(i + 1), i));
    ConstantsFile car;
    // Channel 7 is already there with value -1 and a name, so one of the 100000 incoming entries
    // is an update and 99999 are added.
    car.sections.append(section(QStringLiteral("Car"), { entry(7, -1, "", "Seven") }));
    s = mergeConstants(&car, manyEntries);
    QCOMPARE((QList<int> { s.newSections, s.added, s.updated }), (QList<int> { 0, 99999, 1 }));
    QCOMPARE(car.sections[0].entries.size(), 100000);
    // Channel i + 1 carries the value i, so channel 7 is set to 6. It keeps its place at the front
    // and its name, and channel 1 follows as the first added entry.
    QCOMPARE(car.sections[0].entries[0].value, 6.0);
    QCOMPARE(car.sections[0].entries[0].name, QStringLiteral("Seven"));
    QCOMPARE(car.sections[0].entries[1].channelId, ZelkorId::Raw(1));
    s = mergeConstants(&car, manyEntries);
    QCOMPARE((QList<int> { s.newSections, s.added, s.updated }), (QList<int> { 0, 0, 100000 }));
}

void TestConstantsFile::effectiveValues_data()
{
    QTest::addColumn<QList<ConstantsSection>>("sections");
    QTest::addColumn<QList<ZelkorId::Raw>>("ids");
    QTest::addColumn<QList<double>>("values");

    QTest::newRow("later section wins")
        << QList<ConstantsSection> { section("A", { entry(5, 1) }), section("B", { entry(5, 2) }) }
        << QList<ZelkorId::Raw> { 5 } << QList<double> { 2 };
    // A value of 0 with a text takes the number in the text, so channel 5 gives 12.5. The text
    // "soft" is no number and channel 6 is left out. Channel 7 keeps its own value 3, channel 0 is
    // dropped, and channel 8 is a true 0 without a text.
    QTest::newRow("text of a zero value")
        << QList<ConstantsSection> { section("A",
                                             { entry(5, 0, "12.5"), entry(6, 0, "soft"),
                                               entry(7, 3, "12.5"), entry(0, 4), entry(8, 0) }) }
        << QList<ZelkorId::Raw> { 5, 7, 8 } << QList<double> { 12.5, 3, 0 };
    QTest::newRow("empty") << QList<ConstantsSection>() << QList<ZelkorId::Raw>()
                           << QList<double>();
}

void TestConstantsFile::effectiveValues()
{
    QFETCH(QList<ConstantsSection>, sections);
    QFETCH(QList<ZelkorId::Raw>, ids);
    QFETCH(QList<double>, values);
    ConstantsFile doc;
    doc.sections = sections;
    const QHash<ZelkorId::Raw, double> map = setupConstantsToHash(doc);
    QCOMPARE(map.size(), ids.size());
    // The default of -1 is expected in no row, so a missing channel can't pass for a value of 0.
    for (qsizetype i = 0; i < ids.size(); ++i)
        QCOMPARE(map.value(ids[i], -1), values[i]);
}

// Converts a message to a document, back to a message, and to a document again.
void TestConstantsFile::protoConversions()
{
    api::SetupConstants message;
    auto *s = message.add_sections();
    s->set_name("Car");
    auto *e = s->add_entries();
    e->set_channelid(5);
    e->set_value(1.5);
    e = s->add_entries();
    e->set_channelid(0);
    e->set_value(2);
    e = s->add_entries();
    e->set_channelid(6);
    e->set_valuestr("soft");
    message.add_sections()->set_name("Empty");

    ConstantsFile doc = setupConstantsFromProto(message);
    // Channel 0 stays here; the later steps drop it.
    QCOMPARE(describe(doc), (QStringList { "Car: 5=1.5, 0=2, 6=0/soft", "Empty: " }));
    // The protobuf entries carry no name, so this one must be gone after the way back.
    doc.sections[0].entries[0].name = QStringLiteral("not stored");

    api::SetupConstants out;
    // The output starts with a section of its own, which shows that the conversion replaces the
    // content and does not append to it.
    out.add_sections()->set_name("replaced");
    setupConstantsToProto(doc, &out);
    QCOMPARE(out.sections_size(), 2);
    // Three entries went in and two came out: channel 0 is dropped on the way to the message.
    QCOMPARE(out.sections(0).entries_size(), 2);
    QCOMPARE(out.sections(0).entries(0).channelid(), 5u);
    QCOMPARE(out.sections(0).entries(1).valuestr(), std::string("soft"));
    QCOMPARE(out.sections(1).name(), std::string("Empty"));
    setupConstantsToProto(doc, nullptr); // allowed, does nothing

    const ConstantsFile back = setupConstantsFromProto(out);
    QCOMPARE(describe(back), (QStringList { "Car: 5=1.5, 6=0/soft", "Empty: " }));
}

// A key is a decimal number from 1 to 4294967295, with blanks around it allowed. For refused keys
// the id column is 0, the value the output starts with in constantKeys().
void TestConstantsFile::constantKeys_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<uint>("id");
    QTest::newRow("plain") << "42" << true << 42u;
    QTest::newRow("blanks") << "  42\t" << true << 42u;
    QTest::newRow("largest") << "4294967295" << true << 4294967295u;
    QTest::newRow("beyond") << "4294967296" << false << 0u;
    QTest::newRow("zero") << "0" << false << 0u;
    QTest::newRow("hex") << "0x2A" << false << 0u;
    QTest::newRow("negative") << "-1" << false << 0u;
    QTest::newRow("decimal point") << "4.2" << false << 0u;
    QTest::newRow("empty") << "" << false << 0u;
}

void TestConstantsFile::constantKeys()
{
    QFETCH(QString, key);
    QFETCH(bool, ok);
    QFETCH(uint, id);
    ZelkorId::Raw got = 0;
    QCOMPARE(parseConstantKey(key, &got), ok);
    QCOMPARE(uint(got), id);
}

// The entries are sorted by channel, so 3 comes before 9 although 9 is given first. Names and
// units are looked up by channel and may be absent. An empty section name becomes "Session".
void TestConstantsFile::fromValues()
{
    const ConstantsFile doc
        = constantsFromValues({ { 9, 1.0 }, { 3, 2.0 } }, { { 3, QStringLiteral("Three") } },
                              { { 9, QStringLiteral("kg") } }, QString());
    QCOMPARE(describe(doc), (QStringList { "Session: 3=2 Three, 9=1" }));
    QCOMPARE(doc.sections[0].entries[1].units, QStringLiteral("kg"));
}

// The tests need no window system, so a QCoreApplication is enough. The generated moc file is
// included because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestConstantsFile)
#include "tst_constantsfile.moc"
