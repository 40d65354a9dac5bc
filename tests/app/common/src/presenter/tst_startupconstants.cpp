/*
 * Checks that the command types can be found by name without creating a presenter, and that the
 * default table colors have fixed values and order.
 */
#include "configurationcommand.h"
#include "tablecolors.h"

#include <QTest>

class TestStartupConstants : public QObject
{
    Q_OBJECT

private slots:
    // Known by name before any presenter exists: QML and queued calls find them from main on.
    void commandTypesRegistered()
    {
        QVERIFY(QMetaType::fromName("ConfigurationCommand").isValid());
        QCOMPARE(QMetaType::fromName("ConfigurationCommand::Cmd"),
                 QMetaType::fromType<ConfigurationCommand::Cmd>());
        QCOMPARE(ConfigurationCommand::name(ConfigurationCommand::RecursizeOverwrite),
                 QStringLiteral("RecursizeOverwrite"));
        // No enumerator has the value 99, so the name falls back to the number as text.
        QCOMPARE(ConfigurationCommand::name(ConfigurationCommand::Cmd(99)), QStringLiteral("99"));
    }

    void tableColors()
    {
        const QList<QColor> expected
            = { QColor(0, 255, 255), QColor(0, 255, 0), QColor(255, 255, 0), QColor(255, 165, 0),
                QColor(255, 0, 0) };
        QCOMPARE(defaultTableColors(), expected);
        // Emptying the copy must leave the defaults with their five entries for the next caller.
        QList<QColor> copy = defaultTableColors();
        copy.clear();
        QCOMPARE(defaultTableColors().size(), 5);
    }
};

QTEST_GUILESS_MAIN(TestStartupConstants)
#include "tst_startupconstants.moc"
