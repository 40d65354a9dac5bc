/*
 * Checks the conversion between YAML and QVariant in both directions, for text, files and yaml-cpp
 * nodes. A read returns an optional: it is empty on failure, while a null document succeeds and
 * holds an invalid QVariant. The optional YamlError record carries the message and line of a
 * failure and is cleared by a success. Later tests hold the limits on size, node count, depth and
 * aliases that keep a document from using up memory or stack. The file tests share one temporary
 * directory but use different names in it, so they do not depend on their order.
 */
#include "yamlvariant.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <yaml-cpp/yaml.h>

Q_DECLARE_METATYPE(std::optional<QVariant>)

class TestYamlVariant : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;

private Q_SLOTS:
    void scalarTyping_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QVariant>("expected");
        QTest::newRow("true") << "true" << QVariant(true);
        QTest::newRow("False") << "False" << QVariant(false);
        QTest::newRow("integer") << "42" << QVariant(qlonglong(42));
        QTest::newRow("negative integer") << "-7" << QVariant(qlonglong(-7));
        // Integers follow the C prefixes: 0x1F is 16 + 15 = 31, and the leading zero makes 010
        // equal to 8. In 08 the digit 8 is not octal, so the integer reading fails and the text is
        // taken as the double 8.0.
        QTest::newRow("hexadecimal") << "0x1F" << QVariant(qlonglong(31));
        QTest::newRow("octal") << "010" << QVariant(qlonglong(8));
        QTest::newRow("not octal is a double") << "08" << QVariant(8.0);
        QTest::newRow("double") << "4.5" << QVariant(4.5);
        QTest::newRow("exponent") << "1e3" << QVariant(1000.0);
        QTest::newRow("number with unit is text") << "4.5 kg" << QVariant(QStringLiteral("4.5 kg"));
        // Quotes say "text": a quoted scalar is never read as a number, a bool or null.
        QTest::newRow("quoted number is text") << "'12'" << QVariant(QStringLiteral("12"));
        QTest::newRow("double-quoted Off is text") << "\"Off\"" << QVariant(QStringLiteral("Off"));
        QTest::newRow("plain Off is false") << "Off" << QVariant(false);
        QTest::newRow("quoted 007 is text") << "'007'" << QVariant(QStringLiteral("007"));
        QTest::newRow("quoted tilde is text") << "'~'" << QVariant(QStringLiteral("~"));
        QTest::newRow("text") << "hello world" << QVariant(QStringLiteral("hello world"));
        QTest::newRow("utf-8 text")
            << "gr\u00fc\u00dfe" << QVariant(QStringLiteral("gr\u00fc\u00dfe"));
    }

    void scalarTyping()
    {
        QFETCH(QString, text);
        QFETCH(QVariant, expected);
        YamlError error;
        const std::optional<QVariant> value = parseYamlText(text, &error);
        QVERIFY(value);
        // The types are compared on their own because QVariant's == converts between numbers: an
        // integer 8 would pass for the expected 8.0.
        QCOMPARE(value->metaType(), expected.metaType());
        QCOMPARE(*value, expected);
        QCOMPARE(error.message, QString());
    }

    void documents()
    {
        YamlError error;
        std::optional<QVariant> empty = parseYamlText(QString(), &error);
        // The optional must be engaged here even though the value in it is invalid. Callers can
        // thus tell an empty document from one that failed to parse.
        QVERIFY(empty);
        QVERIFY(!empty->isValid());
        QVERIFY(error.message.isEmpty());

        std::optional<QVariant> doc = parseYamlText("a: [1, x, ~]\nb:\n  c: 2\n  c: 3\n", &error);
        QVERIFY2(doc, qPrintable(error.message));
        const QVariantMap map = doc->toMap();
        const QVariantList a = map.value("a").toList();
        QCOMPARE(a.size(), 3);
        QCOMPARE(a.at(0), QVariant(qlonglong(1)));
        QCOMPARE(a.at(1), QVariant(QStringLiteral("x")));
        QVERIFY(!a.at(2).isValid());
        // The later of two equal keys counts.
        QCOMPARE(map.value("b").toMap().value("c"), QVariant(qlonglong(3)));
    }

    void parseErrors_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("unclosed sequence") << "[1, 2";
        QTest::newRow("bad indentation") << "a:\n  b: 1\n c: 2\n";
        // The YAML syntax allows this key, but a QVariantMap has only text keys, so the document
        // is refused.
        QTest::newRow("map as key") << "? {a: 1}\n: x\n";
    }

    void parseErrors()
    {
        QFETCH(QString, text);
        YamlError error;
        // Text left from an earlier use shows whether the failure really overwrites the record.
        error.message = "stale";
        QVERIFY(!parseYamlText(text, &error));
        QVERIFY(error.line >= 1);
        QVERIFY(!error.message.isEmpty());
        QVERIFY(error.message != "stale");
        // Without an error record the failure shows in the result alone.
        QVERIFY(!parseYamlText(text));
    }

    void fileRoundTrip()
    {
        const QString path = dir.filePath("constants.yaml");
        // The texts under "texts" are mostly ones that a plain scalar would turn into a bool, a
        // number or null. They must come back as strings, so they test the quoting of the writer
        // against the typing rules of the reader.
        const QVariantMap tree {
            { "b", true },
            { "a", qlonglong(12) },
            { "text", QStringLiteral("12") },
            { "texts",
              QVariantList { "Off", "N", "1.50", "007", "~", "", "null", "true", "0x1F", ".inf",
                             "-3", "1e3", "y", "plain words", "4.5 kg" } },
            { "textList", QStringList { "Off", "x" } },
            { "ratio", 0.1 },
            { "big", 18446744073709551615ull },
            { "list", QVariantList { 1, "two", QVariant(), QVariantMap { { "k", 2.5 } } } },
            { "names", QStringList { "x", "w" } },
            { "empty", QVariantMap() },
        };
        YamlError error;
        QVERIFY2(saveYamlFile(path, tree, &error), qPrintable(error.message));
        QVERIFY(error.message.isEmpty());

        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray text = file.readAll();
        // A QVariantMap iterates in key order, so "a" is written before "b" although it is listed
        // after it.
        QVERIFY(text.indexOf("a:") < text.indexOf("b:"));
        QVERIFY(text.contains("~"));

        const std::optional<QVariant> back = loadYamlFile(path, &error);
        QVERIFY2(back, qPrintable(error.message));
        const QVariantMap map = back->toMap();
        QCOMPARE(map.value("b"), QVariant(true));
        QCOMPARE(map.value("a"), QVariant(qlonglong(12)));
        // A text comes back as the text it was, also one that looks like a number, a bool or
        // null: the writer quotes those, and only those.
        QCOMPARE(map.value("text"), QVariant(QStringLiteral("12")));
        QCOMPARE(map.value("texts"), tree.value("texts"));
        // YAML has a single sequence type, so a QStringList comes back as a QVariantList of
        // strings. The same holds for "names" below.
        QCOMPARE(map.value("textList"), (QVariantList { "Off", "x" }));
        QVERIFY(text.contains("\"Off\""));
        QVERIFY(text.contains("- plain words"));
        QCOMPARE(map.value("ratio").toDouble(), 0.1);
        QCOMPARE(map.value("list").toList().at(1), QVariant(QStringLiteral("two")));
        QVERIFY(!map.value("list").toList().at(2).isValid());
        QCOMPARE(map.value("list").toList().at(3).toMap().value("k"), QVariant(2.5));
        QCOMPARE(map.value("names").toList(), (QVariantList { "x", "w" }));

        // The other argument order writes the same file.
        const QString second = dir.filePath("second.yaml");
        QVERIFY(saveYamlFile(QVariant(tree), second));
        // Emitting both results again compares the whole trees, including entries such as "big"
        // and "empty" that have no check of their own above.
        QCOMPARE(emitYamlString(*loadYamlFile(second)), emitYamlString(*back));
    }

    void specialDoubles()
    {
        const QVariantList list { qQNaN(), qInf(), -qInf() };
        const QString text = emitYamlString(list);
        QVERIFY(text.contains(".nan"));
        QVERIFY(text.contains(".inf"));
        QVERIFY(text.contains("-.inf"));
        const QVariantList back = parseYamlText(text)->toList();
        // NaN is not equal to itself under ==, so it is tested with qIsNaN.
        QVERIFY(qIsNaN(back.at(0).toDouble()));
        QCOMPARE(back.at(1).toDouble(), qInf());
        QCOMPARE(back.at(2).toDouble(), -qInf());
    }

    void emitFailures()
    {
        const QString path = dir.filePath("hash.yaml");
        QVariantHash hash { { "a", 1 } };
        YamlError error;
        // The unsupported hash sits two levels down, inside a list inside a map. One such value
        // fails the whole emit, even though "ok" could be written.
        const QVariantMap tree { { "ok", 1 }, { "inner", QVariantList { QVariant(hash) } } };
        QVERIFY(!saveYamlFile(path, tree, &error));
        QCOMPARE(error.line, 0);
        QCOMPARE(error.message,
                 QStringLiteral("Unsupported QVariant type for YAML emit: QVariantHash"));
        // The failed save must not leave an empty or partial file behind.
        QVERIFY(!QFile::exists(path));
        QVERIFY(!emitYaml(tree, &error));
        // emitYamlString has no error record and returns a plain string, so a failure shows only
        // as an empty result.
        QCOMPARE(emitYamlString(tree), QString());

        // Other types that have a text form are written as text.
        const std::optional<QString> url = emitYaml(QVariant(QUrl("https://example.org/x")));
        QVERIFY(url);
        QVERIFY(url->contains("https://example.org/x"));
    }

    void fileErrors()
    {
        YamlError error;
        const QString missing = dir.filePath("missing.yaml");
        QVERIFY(!loadYamlFile(missing, &error));
        QCOMPARE(error.message, QStringLiteral("Failed to open file: %1").arg(missing));
        QCOMPARE(error.line, 0);

        const QString inMissingDir = dir.filePath("no/such/dir/out.yaml");
        QVERIFY(!saveYamlFile(inMissingDir, QVariantMap { { "a", 1 } }, &error));
        // The text after the bracket is the reason, which may differ between systems, so only the
        // start of the message is compared.
        QVERIFY2(error.message.startsWith(
                     QStringLiteral("Failed to write file: %1 (").arg(inMissingDir)),
                 qPrintable(error.message));

        // A failed save leaves the old file as it was.
        const QString kept = dir.filePath("kept.yaml");
        QVERIFY(saveYamlFile(kept, QVariantMap { { "a", 1 } }));
        // Even an empty QVariantHash is refused: the type decides, not the content.
        QVERIFY(!saveYamlFile(kept, QVariantMap { { "a", QVariant(QVariantHash()) } }, &error));
        QCOMPARE(loadYamlFile(kept)->toMap().value("a"), QVariant(qlonglong(1)));

        // A success clears what an earlier failure left in the record.
        QVERIFY(loadYamlFile(kept, &error));
        QVERIFY(error.message.isEmpty());
    }

    // The YAML library builds its whole tree before anything can be checked: a file far larger
    // than any constants file, export or pack is refused before it is parsed, and a document of
    // too many nodes before the tree is built.
    void hostileSizes()
    {
        YamlError error;
        const QString big = dir.filePath("big.yaml");
        {
            // The inner scope closes the file, which flushes the buffered tail to disk before
            // loadYamlFile reads it.
            QFile file(big);
            QVERIFY(file.open(QIODevice::WriteOnly));
            // Each line is 5 + 1018 + 1 = 1024 bytes. With 16 * 1024 + 1 lines the file has
            // 16778240 bytes, one line more than the limit of 16777216.
            const QByteArray line = "key: " + QByteArray(1018, 'x') + "\n";
            for (int i = 0; i < 16 * 1024 + 1; ++i)
                QCOMPARE(file.write(line), line.size());
        }
        QVERIFY(!loadYamlFile(big, &error));
        QCOMPARE(error.message, QStringLiteral("File %1 is larger than 16777216 bytes").arg(big));
        QCOMPARE(error.line, 0);
        // Text passed in directly has the same limit. This one is a single byte over it, and the
        // message names no file.
        const QString scalar = QString(16 * 1024 * 1024 + 1, QLatin1Char('a'));
        QVERIFY(!parseYamlText(scalar, &error));
        QCOMPARE(error.message, QStringLiteral("YAML document is larger than 16777216 bytes"));

        QString many = QStringLiteral("[");
        // The loop and the closing entry give 1000002 elements in about 2 MB of text. That is far
        // below the size limit, so it is the node limit that refuses the document.
        for (int i = 0; i < 1000001; ++i)
            many += QStringLiteral("0,");
        many += QStringLiteral("0]");
        QVERIFY(!parseYamlText(many, &error));
        QCOMPARE(error.message, QStringLiteral("YAML document expands to more than 1000000 nodes"));
        QCOMPARE(error.line, 0);
        // The library refuses nesting beyond 500 levels itself, before any tree is built.
        const QString deep = QString(600, QLatin1Char('[')) + QString(600, QLatin1Char(']'));
        QVERIFY(!parseYamlText(deep, &error));
        QVERIFY(!error.message.isEmpty());

        // Just inside the limits reads.
        const QString nested = QString(450, QLatin1Char('[')) + QString(450, QLatin1Char(']'));
        QVERIFY2(parseYamlText(nested, &error), qPrintable(error.message));
    }

    // Aliases turn the document into a graph; a file from a user must not be able to make the
    // reader loop, overflow the stack or expand a few hundred bytes into gigabytes.
    void hostileAliases_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        QTest::newRow("sequence holds itself") << "&a [*a]"
                                               << "YAML alias refers to a node that contains it";
        QTest::newRow("map holds itself") << "&m {k: *m}"
                                          << "YAML alias refers to a node that contains it";
        // The way back to "a" leads through a map and two sequences. Comparing a node with its
        // direct parent would miss this; the check has to cover every container on the path from
        // the root.
        QTest::newRow("indirect cycle") << "&a [x, {y: [&b [*a]]}]"
                                        << "YAML alias refers to a node that contains it";
        // Each level names the one before it ten times: 10^12 nodes in a few hundred bytes.
        QString laughs = QStringLiteral("a0: &a0 [x, x, x, x, x, x, x, x, x, x]\n");
        // a0 holds ten scalars and each further level multiplies that by ten, so a5 already stands
        // for 10^6 of them and passes the node limit. The reader must therefore stop while
        // counting and not after expanding.
        for (int i = 1; i <= 12; ++i) {
            const QString prev = QStringLiteral("*a%1").arg(i - 1);
            QStringList refs;
            for (int j = 0; j < 10; ++j)
                refs << prev;
            laughs += QStringLiteral("a%1: &a%1 [%2]\n").arg(i).arg(refs.join(", "));
        }
        QTest::newRow("nested aliases")
            << laughs << "YAML document expands to more than 1000000 nodes";
        // Brackets nest only one deep on each line, so the nesting limit of the library does not
        // apply; the depth appears only when aliases are followed. Lines l0 to l511 expand to
        // about 132000 values in total, well under the node limit, so the depth limit is the one
        // reached.
        QString deep = QStringLiteral("l0: &l0 [0]\n");
        for (int i = 1; i <= 600; ++i)
            deep += QStringLiteral("l%1: &l%1 [*l%2]\n").arg(i).arg(i - 1);
        QTest::newRow("deep alias chain") << deep << "YAML document nested deeper than 512 levels";
    }

    void hostileAliases()
    {
        QFETCH(QString, text);
        QFETCH(QString, message);
        YamlError error;
        QVERIFY(!parseYamlText(text, &error));
        QCOMPARE(error.message, message);
        QCOMPARE(error.line, 0);
        // YAML::Load accepts all of these texts, because it keeps an alias as a shared node. The
        // conversion needs the same guards when it is given a node directly, without parseYamlText
        // before it.
        QVERIFY(!yamlToVariant(YAML::Load(text.toStdString())));

        // Shared (not self-containing) aliases still read as copies.
        const std::optional<QVariant> shared
            = parseYamlText("a: &x [1, 2]\nb: *x\nc: [*x, *x]\n", &error);
        QVERIFY2(shared, qPrintable(error.message));
        // An alias is read as a full value of its own, so "b" equals the list anchored under "a".
        QCOMPARE(shared->toMap().value("b"), (QVariantList { qlonglong(1), qlonglong(2) }));
        QCOMPARE(shared->toMap().value("c").toList().size(), 2);
    }

    void yamlNodes()
    {
        YAML::Node node;
        // The node is an output argument and the return value reports success, so the node is read
        // only after the check.
        QVERIFY(variantToYaml(QVariantMap { { "n", 3 }, { "s", "x" } }, node));
        QVERIFY(node.IsMap());
        QCOMPARE(node["n"].as<int>(), 3);
        const std::optional<QVariant> back = yamlToVariant(node);
        QVERIFY(back);
        QCOMPARE(back->toMap().value("n"), QVariant(qlonglong(3)));
        // A default-constructed node is null. It converts successfully to an invalid QVariant,
        // unlike the key error below, which gives an empty optional.
        QVERIFY(!yamlToVariant(YAML::Node())->isValid());
        // A key that is not a scalar gives no value, without throwing.
        const YAML::Node complexKey = YAML::Load("? [a, b]\n: 1\n");
        QVERIFY(!yamlToVariant(complexKey));
    }

    void accessors()
    {
        using namespace YamlVariant;
        // The second argument is a fallback for a missing value. A value that is present wins,
        // even when it is false, as the asBool lines show.
        QCOMPARE(asString(QVariant(), "x"), QStringLiteral("x"));
        QCOMPARE(asString(QVariant(qlonglong(5)), "x"), QStringLiteral("5"));
        QCOMPARE(asBool(QVariant(), true), true);
        QCOMPARE(asBool(QVariant(false), true), false);
        QVERIFY(asList(QVariant()).isEmpty());
        QCOMPARE(asList(QVariantList { 1, 2 }).size(), 2);
        QVERIFY(asMap(QVariant()).isEmpty());
        QCOMPARE(asMap(QVariantMap { { "a", 1 } }).size(), 1);
        QVERIFY(isMap(QVariantMap()));
        QVERIFY(isList(QVariantList()));
        QVERIFY(isList(QStringList { "a" }));
        QVERIFY(isScalar(QVariant(qlonglong(1))));
        QVERIFY(isScalar(QVariant(QStringLiteral("a"))));
        // QVariant can convert a QString to a list of one string, so a test based on
        // convertibility would take this text for a list.
        QVERIFY(!isList(QVariant(QStringLiteral("abc"))));
        // A hash counts as a map when it is inspected here, although emitting one is refused.
        QVERIFY(isMap(QVariant(QVariantHash { { "a", 1 } })));
        QVERIFY(!isScalar(QVariantMap()));
        QVERIFY(isNullOrInvalid(QVariant()));
        // A QVariant holding nullptr is valid as far as isValid() goes, so null needs its own
        // test. The number 0 is an ordinary value and not null.
        QVERIFY(isNullOrInvalid(QVariant::fromValue(nullptr)));
        QVERIFY(!isNullOrInvalid(QVariant(0)));
        QCOMPARE(toMap(QVariantMap { { "a", 1 } }).value("a"), QVariant(1));
        QCOMPARE(toList(QVariantList { 1 }).size(), 1);
    }
};

QTEST_GUILESS_MAIN(TestYamlVariant)
#include "tst_yamlvariant.moc"
