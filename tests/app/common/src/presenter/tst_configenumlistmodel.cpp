/*
 * Checks a list model that finds a schema enum by name and offers its values as rows of number and
 * display text. The enum is looked up through a ConfigRoot, which supplies the schema file and the
 * package, so a model needs both a root and a name before it has rows. The tests cover the
 * splitting of names into words, the conversions between number and text, names that do not
 * resolve, and the resets caused by the setters.
 */
#include "configenumlistmodel.h"
#include "configroot.h"
#include "messages_halvoran.pb.h"

#include <QAbstractItemModelTester>
#include <QSet>
#include <QSignalSpy>
#include <QTest>
#include <google/protobuf/descriptor.h>

using google::protobuf::EnumDescriptor;
using google::protobuf::FileDescriptor;

namespace {

// Every enum of the schema file and the files it imports.
QList<const EnumDescriptor *> schemaEnums(const FileDescriptor *file,
                                          QSet<const FileDescriptor *> &seen)
{
    QList<const EnumDescriptor *> out;
    if (seen.contains(file))
        return out;
    // Marked before the recursion, so a file reached through two import paths gives its enums
    // once. The loop below takes the top-level enums of a file; those nested in messages are not
    // collected.
    seen.insert(file);
    for (int i = 0; i < file->enum_type_count(); ++i)
        out << file->enum_type(i);
    for (int i = 0; i < file->dependency_count(); ++i)
        out << schemaEnums(file->dependency(i), seen);
    return out;
}

} // namespace

class TestConfigEnumListModel : public QObject
{
    Q_OBJECT

    // The Client root of the document schema; no document is loaded into it.
    ConfigRoot root { 3, "api", api::HalvoranClientConfig::descriptor()->file() };

    // The tester is a child of the model and goes away with it. It is attached before the setters
    // run, so it also watches the resets they cause, and a broken model rule then fails the
    // running test.
    std::unique_ptr<ConfigEnumListModel> makeModel(const QString &name)
    {
        auto model = std::make_unique<ConfigEnumListModel>();
        new QAbstractItemModelTester(
            model.get(), QAbstractItemModelTester::FailureReportingMode::QtTest, model.get());
        model->set_root(&root);
        model->set_name(name);
        return model;
    }

private slots:
    // In these rows a space goes before an upper-case letter that does not follow another one, and
    // wherever digits and letters meet. A run of capitals stays together with what follows, so
    // ADCInt1Ext5V becomes "ADCInt 1 Ext 5 V", with no break between ADC and Int.
    void displayTexts_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        QTest::newRow("words") << "GreaterThanOrEqualTo"
                               << "Greater Than Or Equal To";
        QTest::newRow("two words") << "AlwaysFalse"
                                   << "Always False";
        QTest::newRow("number inside") << "Log10Hz"
                                       << "Log 10 Hz";
        QTest::newRow("upper-case run, trailing number") << "CAN1"
                                                         << "CAN 1";
        QTest::newRow("runs and numbers") << "ADCInt1Ext5V"
                                          << "ADCInt 1 Ext 5 V";
        QTest::newRow("single character") << "X"
                                          << "X";
        QTest::newRow("lower case after number") << "x2y"
                                                 << "x 2 y";
        QTest::newRow("empty") << ""
                               << "";
        // The underscore is not a capital, so the A after it still gets its space.
        QTest::newRow("underscore kept") << "Mode_A"
                                         << "Mode_ A";
    }
    void displayTexts()
    {
        QFETCH(QString, name);
        QFETCH(QString, text);
        QCOMPARE(ConfigEnumListModel::displayText(name), text);
    }

    void conditionComparisonRows()
    {
        auto model = makeModel("ConditionComparison");
        QVERIFY(model->enumDescriptor());
        QCOMPARE(model->rowCount(), 8);
        for (int r = 0; r < 8; ++r)
            QCOMPARE(model->data(model->index(r), ConfigEnumListModel::NumberRole), QVariant(r));
        QCOMPARE(model->data(model->index(0), ConfigEnumListModel::TextRole),
                 QVariant("Always False"));
        QCOMPARE(model->data(model->index(7), ConfigEnumListModel::TextRole),
                 QVariant("Always True"));
        // Values are given under the model's own roles, which start at 256 (Qt::UserRole); the
        // display role yields nothing.
        QVERIFY(!model->data(model->index(0), Qt::DisplayRole).isValid());
        QVERIFY(!model->data(model->index(8, 0), 256).isValid());
        QCOMPARE(model->roleNames().value(256), QByteArray("number"));
        QCOMPARE(model->roleNames().value(257), QByteArray("text"));

        QCOMPARE(model->numberToText(5), QStringLiteral("Greater Than Or Equal To"));
        QCOMPARE(model->numberToText(8), QString());
        // Both the display text and the name as written in the schema are accepted, but case must
        // match. A text without a match gives -1, and a number without one gives an empty string.
        QCOMPARE(model->textToNumber("Greater Than Or Equal To"), 5);
        QCOMPARE(model->textToNumber("GreaterThanOrEqualTo"), 5);
        QCOMPARE(model->textToNumber("greater than or equal to"), -1);
        QCOMPARE(model->textToNumber(""), -1);
    }

    // Every enum of the schema: each row's text converts back to its number, and each number
    // to the text of its first value.
    void schemaEnumsBothWays()
    {
        QSet<const FileDescriptor *> seen;
        const QList<const EnumDescriptor *> enums
            = schemaEnums(api::HalvoranClientConfig::descriptor()->file(), seen);
        // Keeps the loop below from passing without having checked anything.
        QVERIFY(enums.size() > 5);
        auto model = makeModel(QString());
        for (const EnumDescriptor *e : enums) {
            // The root's package is "api", so enums of imported files in other packages cannot be
            // found by the model and are left out.
            if (e->file()->package() != "api")
                continue;
            model->set_name(QString::fromStdString(e->name()));
            QCOMPARE(model->enumDescriptor(), e);
            QCOMPARE(model->rowCount(), e->value_count());
            for (int r = 0; r < e->value_count(); ++r) {
                const QString text
                    = model->data(model->index(r), ConfigEnumListModel::TextRole).toString();
                const int number
                    = model->data(model->index(r), ConfigEnumListModel::NumberRole).toInt();
                QCOMPARE(number, e->value(r)->number());
                QCOMPARE(model->textToNumber(text), number);
                // This round trip starts from the number, not the text: where two values share a
                // number, the text that comes back may belong to the other value, but the number
                // must still agree.
                QCOMPARE(model->textToNumber(model->numberToText(number)), number);
            }
        }
    }

    // Both values of this enum have the number 0. Each keeps its own row and its text converts to
    // 0, but the way back from 0 gives the first value's text.
    void aliasesListBothAndNameTheFirst()
    {
        auto model = makeModel("VersionNumber");
        QCOMPARE(model->rowCount(), 2);
        QCOMPARE(model->data(model->index(0), 256), QVariant(0));
        QCOMPARE(model->data(model->index(1), 256), QVariant(0));
        QCOMPARE(model->data(model->index(1), 257), QVariant("Version Number None"));
        QCOMPARE(model->numberToText(0), QStringLiteral("Version Number Unspecified"));
        QCOMPARE(model->textToNumber("Version Number None"), 0);
    }

    // The enum names here fail for different reasons: unknown, a message type, already qualified
    // with the package that the root supplies, or valid but without a root. The outcome is the
    // same empty model.
    void unknownOrUnresolved_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("withRoot");
        QTest::newRow("no such enum") << "NoSuchEnum" << true;
        QTest::newRow("a message, not an enum") << "Table" << true;
        QTest::newRow("full name") << "api.ConditionComparison" << true;
        QTest::newRow("no root") << "ConditionComparison" << false;
    }
    void unknownOrUnresolved()
    {
        QFETCH(QString, name);
        QFETCH(bool, withRoot);
        ConfigEnumListModel model;
        QAbstractItemModelTester tester(&model,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        if (withRoot)
            model.set_root(&root);
        model.set_name(name);
        QCOMPARE(model.rowCount(), 0);
        QCOMPARE(model.numberToText(0), QString());
        QCOMPARE(model.textToNumber("Always False"), -1);
        QCOMPARE(model.textToNumber("AlwaysFalse"), -1);
    }

    void rootWithoutSchemaOrPackage()
    {
        // Both incomplete roots are declared before the model and so outlive it. Going back to the
        // complete root brings the eight rows back without setting the name again.
        ConfigRoot noSchema(3, "api", nullptr);
        ConfigRoot noPackage(3, "", api::HalvoranClientConfig::descriptor()->file());
        auto model = makeModel("ConditionComparison");
        model->set_root(&noSchema);
        QCOMPARE(model->rowCount(), 0);
        model->set_root(&noPackage);
        QCOMPARE(model->rowCount(), 0);
        model->set_root(&root);
        QCOMPARE(model->rowCount(), 8);
    }

    void settersResetOnlyOnChange()
    {
        auto model = makeModel("ConditionComparison");
        // The spies start after makeModel(), so the resets of the set-up are not counted. The
        // setters return whether the value changed, and the counts add up: one reset for clearing
        // the name, a second for the new one.
        QSignalSpy reset(model.get(), &QAbstractItemModel::modelReset);
        QSignalSpy name(model.get(), &ConfigEnumListModel::nameChanged);
        QSignalSpy rootSpy(model.get(), &ConfigEnumListModel::rootChanged);
        QVERIFY(!model->set_name("ConditionComparison"));
        QVERIFY(!model->set_root(&root));
        QCOMPARE(reset.count(), 0);
        QCOMPARE(name.count(), 0);
        QCOMPARE(rootSpy.count(), 0);

        QVERIFY(model->set_name(QString()));
        QCOMPARE(reset.count(), 1);
        QCOMPARE(name.count(), 1);
        QCOMPARE(model->rowCount(), 0);
        QCOMPARE(model->numberToText(1), QString());

        QVERIFY(model->set_name("ConditionLogic"));
        QCOMPARE(reset.count(), 2);
        QVERIFY(model->rowCount() > 0);
    }
};

QTEST_GUILESS_MAIN(TestConfigEnumListModel)
#include "tst_configenumlistmodel.moc"
