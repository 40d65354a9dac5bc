#include "viewfixture.h"

#include <QDirIterator>
#include <QFontMetricsF>
#include <QMap>
#include <QSet>

// Every icon that a view or component of the application names must be a glyph of the icon font:
// a name missing from the generated FontIcons table shows nothing, and a character that no font
// of the application holds shows a missing-glyph box.
class TestIconNames : public QObject
{
    Q_OBJECT

    // Icon name -> the QML files that name it.
    QMap<QString, QStringList> names;
    // File -> the characters outside the Basic Multilingual Plane that it writes.
    QMap<QString, QStringList> astralCharacters;

    static QString source(const QString &path)
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(file.readAll());
    }

private slots:
    void initTestCase()
    {
        // How views hand names to the icon font: FontIcons.name, FontIcons["name"], and a menu
        // entry's icon.name, which ZkMenuItem looks up in FontIcons.
        const QRegularExpression patterns[] = {
            QRegularExpression(QStringLiteral("\\bFontIcons\\s*\\.\\s*([A-Za-z_][A-Za-z0-9_]*)")),
            QRegularExpression(QStringLiteral("\\bFontIcons\\s*\\[\\s*\"([^\"]+)\"\\s*\\]")),
            QRegularExpression(QStringLiteral("\\bicon\\.name\\s*:\\s*\"([^\"]*)\"")),
        };
        // A surrogate pair written as escapes, or the character itself.
        const QRegularExpression escapedPair(
            QStringLiteral("\\\\u[dD][89abAB][0-9a-fA-F]{2}\\\\u[dD][c-fC-F][0-9a-fA-F]{2}"));
        QDirIterator it(QStringLiteral(":/"), { QStringLiteral("*.qml"), QStringLiteral("*.js") },
                        QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            const QString text = source(path);
            for (const QRegularExpression &pattern : patterns) {
                for (auto match = pattern.globalMatch(text); match.hasNext();) {
                    const QString name = match.next().captured(1);
                    if (!name.isEmpty())
                        names[name].append(path);
                }
            }
            for (auto match = escapedPair.globalMatch(text); match.hasNext();)
                astralCharacters[path].append(match.next().captured(0));
            for (QChar c : text) {
                if (c.isHighSurrogate())
                    astralCharacters[path].append(QStringLiteral("U+%1").arg(c.unicode(), 0, 16));
            }
        }
    }

    void viewsAndComponentsAreScanned()
    {
        // The scan must see the main view's and the component library's own icons, or it would
        // pass by finding nothing.
        for (const char *name : { "pause", "resume", "notifications", "notifications_active",
                                  "cell_tower", "mic", "chat", "chat_add_on", "close" })
            QVERIFY2(names.contains(QString::fromLatin1(name)), name);
        QVERIFY2(names.size() > 30, qPrintable(QString::number(names.size())));
    }

    void everyNamedIconIsAGlyphOfTheIconFont()
    {
        ViewFixture ui;
        QQmlComponent component(ui.view->engine());
        component.setData("import QtQml\nimport Zelkor.UIComponents\n"
                          "QtObject { property var icons: FontIcons }",
                          QUrl(QStringLiteral("qrc:/tst/Icons.qml")));
        std::unique_ptr<QObject> holder(component.create());
        QVERIFY2(holder, qPrintable(component.errorString()));
        QObject *icons = holder->property("icons").value<QObject *>();
        QVERIFY(icons);

        QFont font(QStringLiteral("Material Symbols Outlined"));
        font.setPixelSize(24);
        const QFontMetricsF metrics(font);
        QVERIFY(QFontDatabase::families().contains(QStringLiteral("Material Symbols Outlined")));
        QStringList missing;
        for (auto it = names.cbegin(); it != names.cend(); ++it) {
            const QString glyph = icons->property(it.key().toLatin1().constData()).toString();
            const auto ucs4 = glyph.toUcs4();
            if (ucs4.size() != 1 || !metrics.inFontUcs4(ucs4.at(0)))
                missing.append(it.key() + QStringLiteral(" (") + it.value().join(", ") + ')');
        }
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QStringLiteral("; "))));
    }

    void noViewWritesCharactersThatNoFontHolds()
    {
        // Emoji and other characters beyond the Basic Multilingual Plane are in none of the
        // bundled fonts; icons come from the icon font instead.
        QStringList found;
        for (auto it = astralCharacters.cbegin(); it != astralCharacters.cend(); ++it)
            found.append(it.key() + QStringLiteral(": ") + it.value().join(' '));
        QVERIFY2(found.isEmpty(), qPrintable(found.join(QStringLiteral("; "))));
    }
};

QTEST_MAIN(TestIconNames)
#include "tst_iconnames.moc"
