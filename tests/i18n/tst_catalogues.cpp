/*
 * Checks the translation catalogues twice: as XML sources, read by the small parser here, and as
 * compiled files, loaded through QTranslator. The source check turns a file into a list of Message
 * values and compares the translations with their source texts. The compiled check runs over the
 * same table of catalogue and language pairs, and two further tests look up fixed texts and
 * Russian plurals. Installed translators are shared by the whole application, so the tests that
 * install one remove it before they compare. ZK_CATALOGUE_SOURCES and ZK_CATALOGUE_DIR must be
 * string literals at compile time.
 */
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTest>
#include <QTranslator>
#include <QXmlStreamReader>

namespace {

// Every language of File > Language; English is the source language.
const QStringList languages { "de", "en", "es", "fr", "it", "ja", "ko", "pt", "ru", "zh" };
// File name prefixes. Crossed with the ten languages they give 20 catalogues, and a new entry here
// needs a source and a compiled file for each language.
const QStringList catalogues { "common", "halvoran" };

QString sourcePath(const QString &catalogue, const QString &language)
{
    // The two-argument arg() fills both places in one pass: "common" and "de" give
    // ".../common_de.ts".
    return QStringLiteral(ZK_CATALOGUE_SOURCES "/%1_%2.ts").arg(catalogue, language);
}

// The placeholders (%1 ... %99, %n) of a text, sorted, with repeats.
QStringList placeholders(const QString &text)
{
    // Takes at most two digits, as QString::arg does, so "%123" counts as "%12" followed by a
    // plain 3.
    static const QRegularExpression marker(QStringLiteral("%(\\d{1,2}|n)"));
    QStringList found;
    for (auto it = marker.globalMatch(text); it.hasNext();)
        found << it.next().captured();
    // A translation may reorder its placeholders: "%2 of %1" and "%1 of %2" both become { "%1",
    // "%2" }. Repeats stay in the list, so using %1 twice where the source has it once still shows
    // as a difference.
    found.sort();
    return found;
}

// One message element of a source catalogue, together with the context it stood in.
struct Message
{
    QString context;
    QString source;
    QString type; // "unfinished", "vanished", "obsolete" or empty
    QStringList translations; // one, or the numerus forms
};

// Walks the XML once and returns the messages in file order. A file that cannot be opened and one
// that is not well-formed both give an empty list, so the caller needs a single check. The
// language is written only when the TS element is met; until then the caller's string keeps its
// value.
QList<Message> readCatalogue(const QString &path, QString *language)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QList<Message> messages;
    QString context;
    QXmlStreamReader xml(&file);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("TS")) {
            *language = xml.attributes().value(QLatin1String("language")).toString();
        } else if (xml.name() == QLatin1String("name")) {
            // The name precedes the messages of its context, so it is remembered and copied into
            // each message until the next name replaces it.
            context = xml.readElementText();
        } else if (xml.name() == QLatin1String("message")) {
            Message message { context, {}, {}, {} };
            // Ends at the closing tag of the message. This works only if each branch consumes its
            // child up to the child's own end tag.
            while (xml.readNextStartElement()) {
                if (xml.name() == QLatin1String("source")) {
                    message.source = xml.readElementText();
                } else if (xml.name() == QLatin1String("translation")) {
                    message.type = xml.attributes().value(QLatin1String("type")).toString();
                    bool numerus = false;
                    QString text;
                    // A translation holds either plain text or one child element per plural form.
                    // readElementText() would raise an error on such children, so the tokens are
                    // read one by one.
                    while (!xml.atEnd()) {
                        xml.readNext();
                        if (xml.isCharacters())
                            text += xml.text();
                        else if (xml.isStartElement()) {
                            // Reading the child to its end also consumes its end tag, so the next
                            // end tag this loop sees is that of the translation itself.
                            numerus = true;
                            message.translations << xml.readElementText();
                        } else if (xml.isEndElement())
                            break;
                    }
                    // With plural forms the collected text is just the white space between them
                    // and is dropped. Without them the text is added even when empty, so that an
                    // empty translation reaches the check for blank text instead of leaving
                    // nothing to check.
                    if (!numerus)
                        message.translations << text;
                } else {
                    // Other children, such as source locations, are passed over whole.
                    xml.skipCurrentElement();
                }
            }
            messages << message;
        }
    }
    // After a parse error the messages read so far are dropped, so a truncated file cannot pass as
    // a shorter one.
    return xml.hasError() ? QList<Message>() : messages;
}

} // namespace

class TestCatalogues : public QObject
{
    Q_OBJECT

private slots:
    // Gives one row per file, tagged like its base name, for example "common_de", so that a
    // failure names the catalogue.
    void sourcesComplete_data()
    {
        QTest::addColumn<QString>("catalogue");
        QTest::addColumn<QString>("language");
        for (const QString &catalogue : catalogues) {
            for (const QString &language : languages)
                QTest::addRow("%s_%s", qPrintable(catalogue), qPrintable(language))
                    << catalogue << language;
        }
    }
    // Every text translated, with the placeholders and line breaks of its source.
    void sourcesComplete()
    {
        QFETCH(QString, catalogue);
        QFETCH(QString, language);
        QString declared;
        const QList<Message> messages = readCatalogue(sourcePath(catalogue, language), &declared);
        // Also catches a missing or malformed file, hence the path as the message.
        QVERIFY2(!messages.isEmpty(), qPrintable(sourcePath(catalogue, language)));
        // The code must match exactly: a file that declares "de_DE" fails the "de" row.
        QCOMPARE(declared, language);
        for (const Message &message : messages) {
            const QString where = message.context + QStringLiteral(": ") + message.source;
            // Entries whose text has left the program are refused in the English catalogue too,
            // which is why this comes before the English exception.
            QVERIFY2(message.type != QLatin1String("vanished")
                         && message.type != QLatin1String("obsolete"),
                     qPrintable(where));
            if (language == QLatin1String("en"))
                continue; // the source language: nothing to translate
            // The two retired types are excluded above, so what this still catches is chiefly
            // "unfinished".
            QVERIFY2(message.type.isEmpty(), qPrintable(where));
            // Plural forms are checked one at a time: a single form that lost its %n fails even if
            // the others kept it.
            for (const QString &translation : message.translations) {
                QVERIFY2(!translation.trimmed().isEmpty(), qPrintable(where));
                QCOMPARE(placeholders(translation), placeholders(message.source));
                // Compares the number of line breaks, not their positions, as a translation may
                // wrap elsewhere.
                QCOMPARE(translation.count(QLatin1Char('\n')),
                         message.source.count(QLatin1Char('\n')));
            }
        }
    }

    void compiled_data() { sourcesComplete_data(); }
    // The build put every catalogue where the loader looks, and the locale lookup finds it.
    void compiled()
    {
        QFETCH(QString, catalogue);
        QFETCH(QString, language);
        QTranslator translator;
        QVERIFY(translator.load(QLocale(language), catalogue, QStringLiteral("_"),
                                QStringLiteral(ZK_CATALOGUE_DIR)));
        // load() tries several file names derived from the locale, so success alone does not tell
        // which file was taken. The language stored in the file does.
        QCOMPARE(translator.language(), language);
        // The English file must exist and load, yet hold no texts; the other languages must hold
        // some.
        QCOMPARE(translator.isEmpty(), language == QLatin1String("en"));
    }

    void knownTexts_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("catalogue");
        QTest::addColumn<QString>("context");
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("expected");
        // Plain pointers to literals, converted when the rows are added. The code is ASCII, while
        // the four texts are UTF-8 and need fromUtf8().
        struct Row
        {
            const char *code, *file, *languageMenu, *yes, *channel;
        };
        // File and Language of the main menu (product), Yes and Channel %1 (common).
        const Row rows[] = {
            { "de", "Datei", "Sprache", "Ja", "Kanal %1" },
            { "es", "Archivo", "Idioma", "Sí", "Canal %1" },
            { "fr", "Fichier", "Langue", "Oui", "Canal %1" },
            { "it", "File", "Lingua", "Sì", "Canale %1" },
            { "pt", "Arquivo", "Idioma", "Sim", "Canal %1" },
            { "ru", "Файл", "Язык", "Да", "Канал %1" },
            { "ja", "ファイル", "言語", "はい", "チャンネル %1" },
            { "zh", "文件", "语言", "是", "通道 %1" },
            { "ko", "파일", "언어", "예", "채널 %1" },
            { "en", "File", "Language", "Yes", "Channel %1" },
        };
        for (const Row &row : rows) {
            const QString language = QString::fromLatin1(row.code);
            QTest::addRow("%s File", row.code) << language << "halvoran"
                                               << "MainMenu"
                                               << "File" << QString::fromUtf8(row.file);
            QTest::addRow("%s Language", row.code)
                << language << "halvoran"
                << "MainMenu"
                << "Language" << QString::fromUtf8(row.languageMenu);
            QTest::addRow("%s Yes", row.code) << language << "common"
                                              << "ZkConfirmPopup"
                                              << "Yes" << QString::fromUtf8(row.yes);
            // addRow() takes a printf format, so the percent sign is doubled: the tag reads "de
            // Channel %1".
            QTest::addRow("%s Channel %%1", row.code)
                << language << "common"
                << "ZkDataLoggerTimePlotSetup"
                << "Channel %1" << QString::fromUtf8(row.channel);
        }
    }
    // A text comes out translated from its own catalogue, installed the way the loader does.
    void knownTexts()
    {
        QFETCH(QString, language);
        QFETCH(QString, catalogue);
        QFETCH(QString, context);
        QFETCH(QString, source);
        QFETCH(QString, expected);
        QTranslator translator;
        QVERIFY(translator.load(QLocale(language), catalogue, QStringLiteral("_"),
                                QStringLiteral(ZK_CATALOGUE_DIR)));
        // Qt installs an empty translator (English) too, but says false for it.
        QCOMPARE(QCoreApplication::installTranslator(&translator), !translator.isEmpty());
        // translate() returns the source text when no translator knows it. The English rows rely
        // on this: "File" must come back as "File".
        const QString translated
            = QCoreApplication::translate(qPrintable(context), qPrintable(source));
        // QCOMPARE leaves the function on a mismatch, so the translator is taken out first and
        // cannot affect a later row.
        QCoreApplication::removeTranslator(&translator);
        QCOMPARE(translated, expected);
    }

    // The counts cover the traps of the Russian rule: 21 takes the same form as 1, while 11 does
    // not, although it also ends in 1. After this preposition 3 and 11 happen to share one word
    // ending.
    void pluralForms_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("expected");
        QTest::newRow("one") << 1 << QStringLiteral("из 1 файла");
        QTest::newRow("few") << 3 << QStringLiteral("из 3 файлов");
        QTest::newRow("many") << 11 << QStringLiteral("из 11 файлов");
        QTest::newRow("twenty-one") << 21 << QStringLiteral("из 21 файла");
    }
    // Russian has three plural forms; the catalogue picks by count.
    void pluralForms()
    {
        QFETCH(int, count);
        QFETCH(QString, expected);
        QTranslator translator;
        QVERIFY(translator.load(QLocale(QStringLiteral("ru")), QStringLiteral("common"),
                                QStringLiteral("_"), QStringLiteral(ZK_CATALOGUE_DIR)));
        QVERIFY(QCoreApplication::installTranslator(&translator));
        // The count both selects the plural form and replaces %n. Context and source text form the
        // lookup key, so they must match the catalogue letter for letter.
        const QString translated = QCoreApplication::translate(
            "ConstantsConfig",
            "Import merges the constants of %n file(s) into the setup constants. This cannot be "
            "undone.",
            nullptr, count);
        QCoreApplication::removeTranslator(&translator);
        QVERIFY2(translated.contains(expected), qPrintable(translated));
    }
};

// Creates a QCoreApplication without a window system; installing translators needs that object.
QTEST_GUILESS_MAIN(TestCatalogues)
#include "tst_catalogues.moc"
