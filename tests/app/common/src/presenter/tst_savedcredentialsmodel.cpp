/*
 * Exercises a list model of name and password rows that is kept as one JSON array under
 * "credentials/saved" in a protected settings vault. The vault rests on an in-memory store, so a
 * test can seed the text before a model exists, compare what the model wrote, and count reads and
 * writes. A second model built on the same vault stands for the next start of the application.
 * init() renews store and vault before each test, and main() points QSettings at a temporary
 * directory, because a list found there in clear is moved into the vault.
 */
#include "memorysecretstore.h"
#include "protectedsettings.h"
#include "savedcredentialsmodel.h"
#include "settingspresenter.h"

#include <QAbstractItemModelTester>
#include <QCoreApplication>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>

using zktest::MemorySecretStore;

class TestSavedCredentialsModel : public QObject
{
    Q_OBJECT

    std::shared_ptr<MemorySecretStore> store;
    // Built over store; both are kept so that a test can look beneath the vault at the raw entries
    // and counters.
    std::shared_ptr<ProtectedSettings> vault;

    std::unique_ptr<SavedCredentialsModel> makeModel()
    {
        auto model = std::make_unique<SavedCredentialsModel>(vault);
        // As a child of the model the tester is deleted with it; until then it turns any breach of
        // the item model rules into a failure of the running test.
        new QAbstractItemModelTester(
            model.get(), QAbstractItemModelTester::FailureReportingMode::QtTest, model.get());
        return model;
    }

    // A missing entry gives an empty string, which differs from the "[]" of a stored empty list.
    QString stored() const { return store->entries.value(QStringLiteral("credentials/saved")); }

private Q_SLOTS:
    void init()
    {
        // QSettings outlives a single test, and a list left there in clear would turn up in the
        // next test's vault.
        QSettings().clear();
        store = std::make_shared<MemorySecretStore>();
        vault = std::make_shared<ProtectedSettings>(store);
    }

    void rolesAndStoredForm()
    {
        auto model = makeModel();
        QCOMPARE(model->rowCount(), 0);
        const QHash<int, QByteArray> roles = model->roleNames();
        QCOMPARE(roles.size(), 2);
        // The numbers are Qt::UserRole + 1 and + 2, written out so that a shift in the enum fails
        // here.
        QCOMPARE(roles.value(257), QByteArray("name"));
        QCOMPARE(roles.value(258), QByteArray("password"));

        model->add("car \"7\"", "p\u00e4ss");
        model->add("car 8", "second");
        // Compares the exact text: compact, name before password, quotes escaped and the umlaut
        // kept as a character, so a change of format shows even if the model could still read it.
        QCOMPARE(stored(),
                 QStringLiteral("[{\"name\":\"car \\\"7\\\"\",\"password\":\"p\u00e4ss\"},"
                                "{\"name\":\"car 8\",\"password\":\"second\"}]"));
        QCOMPARE(model->data(model->index(0), SavedCredentialsModel::NameRole).toString(),
                 QStringLiteral("car \"7\""));
        QCOMPARE(model->data(model->index(1), SavedCredentialsModel::PasswordRole).toString(),
                 QStringLiteral("second"));
        QVERIFY(!model->data(model->index(0), Qt::DisplayRole).isValid());
        // The list is flat, so a valid row used as parent has no children.
        QCOMPARE(model->rowCount(model->index(0)), 0);

        // A new model reads the same list back.
        auto again = makeModel();
        QCOMPARE(again->rowCount(), 2);
        QCOMPARE(again->nameAt(0), QStringLiteral("car \"7\""));
        QCOMPARE(again->passwordAt(0), QStringLiteral("p\u00e4ss"));
    }

    // Start-up reads the list after its first frame; its rows then reach the views as inserted
    // rows, and an add before the read keeps the stored vehicles.
    void readLater_data()
    {
        QTest::addColumn<bool>("addBefore");
        QTest::newRow("load") << false;
        QTest::newRow("add before load") << true;
    }

    void readLater()
    {
        QFETCH(bool, addBefore);
        store->entries.insert(QStringLiteral("credentials/saved"),
                              QStringLiteral("[{\"name\":\"car 1\",\"password\":\"one\"},"
                                             "{\"name\":\"car 2\",\"password\":\"two\"}]"));
        SavedCredentialsModel model(vault, SavedCredentialsModel::Reading::Later);
        new QAbstractItemModelTester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest,
                                     &model);
        QVERIFY(!model.loaded());
        QCOMPARE(store->reads, 0);
        QCOMPARE(model.rowCount(), 0);
        QCOMPARE(model.nameAt(0), QString());
        // Before the read there are no rows, so these calls must do nothing; a write here would
        // replace the two stored vehicles.
        model.update(0, "nobody", "x");
        model.remove(0);
        QCOMPARE(store->writes + store->removes, 0);

        QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
        if (addBefore)
            model.add("car 3", "three");
        else
            model.load();
        QVERIFY(model.loaded());
        QCOMPARE(store->reads, 1);
        QCOMPARE(model.rowCount(), addBefore ? 3 : 2);
        // An add before the read loads first, giving one signal for rows 0 to 1 and a second for
        // the new row 2. The first signal is therefore the same in both cases.
        QCOMPARE(inserted.count(), addBefore ? 2 : 1);
        QCOMPARE(inserted.at(0).at(1).toInt(), 0);
        QCOMPARE(inserted.at(0).at(2).toInt(), 1);
        QCOMPARE(model.nameAt(1), QStringLiteral("car 2"));
        QCOMPARE(model.passwordAt(0), QStringLiteral("one"));
        model.load();
        // A repeated load() is a no-op and does not touch the store.
        QCOMPARE(store->reads, 1);
        QCOMPARE(makeModel()->rowCount(), addBefore ? 3 : 2);
    }

    void addOfPresentNameChangesPassword()
    {
        auto model = makeModel();
        model->add("car", "one");
        const int writes = store->writes;
        QSignalSpy changed(model.get(), &QAbstractItemModel::dataChanged);
        QSignalSpy inserted(model.get(), &QAbstractItemModel::rowsInserted);
        model->add("car", "two");
        QCOMPARE(model->rowCount(), 1);
        QCOMPARE(inserted.count(), 0);
        QCOMPARE(changed.count(), 1);
        // Only the password role is named, as the row was found by its unchanged name.
        QCOMPARE(changed.at(0).at(2).value<QList<int>>(),
                 QList<int> { SavedCredentialsModel::PasswordRole });
        QCOMPARE(model->passwordAt(0), QStringLiteral("two"));
        QCOMPARE(store->writes, writes + 1);
        QVERIFY(stored().contains("two"));
    }

    void namesDifferingInCaseOrSpaceAreNewRows_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("letter case") << "Car";
        QTest::newRow("trailing space") << "car ";
    }

    void namesDifferingInCaseOrSpaceAreNewRows()
    {
        QFETCH(QString, name);
        auto model = makeModel();
        model->add("car", "one");
        model->add(name, "two");
        QCOMPARE(model->rowCount(), 2);
        // Names match exactly, so the first row keeps its password instead of being overwritten by
        // the second add.
        QCOMPARE(model->passwordAt(0), QStringLiteral("one"));
    }

    void updateAndDuplicateNames()
    {
        auto model = makeModel();
        model->add("a", "1");
        model->add("b", "2");
        QSignalSpy changed(model.get(), &QAbstractItemModel::dataChanged);
        model->update(1, "a", "3");
        QCOMPARE(changed.count(), 1);
        // An empty role list means in Qt that any role may have changed; here both name and
        // password did.
        QVERIFY(changed.at(0).at(2).value<QList<int>>().isEmpty());
        QCOMPARE(model->nameAt(0), QStringLiteral("a"));
        QCOMPARE(model->nameAt(1), QStringLiteral("a"));
        // update() lets two rows share a name, while add() changes the first match: row 0 goes
        // from "1" to "4" and row 1 keeps "3".
        model->add("a", "4");
        QCOMPARE(model->passwordAt(0), QStringLiteral("4"));
        QCOMPARE(model->passwordAt(1), QStringLiteral("3"));
    }

    void outOfRangeIndexesChangeNothing_data()
    {
        QTest::addColumn<int>("index");
        QTest::newRow("-1") << -1;
        // With one row in the model, index 1 is the first one past the end.
        QTest::newRow("count") << 1;
        QTest::newRow("large") << 1000;
    }

    void outOfRangeIndexesChangeNothing()
    {
        QFETCH(int, index);
        auto model = makeModel();
        model->add("a", "1");
        const int writes = store->writes;
        model->remove(index);
        model->update(index, "x", "y");
        QCOMPARE(model->rowCount(), 1);
        QCOMPARE(store->writes, writes);
        QCOMPARE(model->nameAt(index), QString());
        QCOMPARE(model->passwordAt(index), QString());
    }

    void storedLists_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("names");
        // An element that is no object still takes a row, with empty name and password, so the
        // other rows keep their positions.
        QTest::newRow("number element")
            << "[{\"name\":\"a\",\"password\":\"1\"},5]" << QStringList { "a", "" };
        QTest::newRow("empty array") << "[]" << QStringList {};
        QTest::newRow("not json") << "{broken" << QStringList {};
        QTest::newRow("object") << "{\"name\":\"a\"}" << QStringList {};
        QTest::newRow("missing password")
            << "[{\"name\":\"a\"},{\"password\":7}]" << QStringList { "a", "" };
    }

    void storedLists()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, names);
        store->entries.insert("credentials/saved", text);
        auto model = makeModel();
        QCOMPARE(model->rowCount(), names.size());
        for (int row = 0; row < names.size(); ++row) {
            QCOMPARE(model->nameAt(row), names.at(row));
        }
        // In each list with rows the last element has no password string (5, or a password of 7),
        // so it must read as empty.
        if (!names.isEmpty())
            QCOMPARE(model->passwordAt(names.size() - 1), QString());
    }

    void removingTheLastEntryStoresAnEmptyArray()
    {
        store->entries.insert("credentials/saved", "[]");
        auto model = makeModel();
        model->add("a", "1");
        QSignalSpy removed(model.get(), &QAbstractItemModel::rowsRemoved);
        model->remove(0);
        QCOMPARE(removed.count(), 1);
        QCOMPARE(model->rowCount(), 0);
        // The entry stays as an empty array instead of being removed.
        QCOMPARE(stored(), QStringLiteral("[]"));
        auto again = makeModel();
        QCOMPARE(again->rowCount(), 0);
    }

    void listInClearMovesIntoTheVault()
    {
        const QString list = "[{\"name\":\"old car\",\"password\":\"old-secret\"}]";
        QSettings().setValue("credentials/saved", list);
        auto model = makeModel();
        QCOMPARE(model->rowCount(), 1);
        QCOMPARE(model->passwordAt(0), QStringLiteral("old-secret"));
        // The text is moved unchanged, and the copy in clear is gone afterwards.
        QCOMPARE(stored(), list);
        QVERIFY(!QSettings().contains("credentials/saved"));
    }

    void failedReadKeepsTheVaultList()
    {
        const QString list = "[{\"name\":\"car\",\"password\":\"kept\"}]";
        store->entries.insert("credentials/saved", list);
        // Must be set before makeModel(), whose model reads in its constructor.
        store->failReads = true;
        // An expected message that never comes fails the test, so this also checks that the
        // warning is given.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("could not be read"));
        auto model = makeModel();
        QCOMPARE(model->rowCount(), 0);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Not saving credentials/saved"));
        model->add("new car", "new");
        model->add("other", "x");
        QCOMPARE(model->rowCount(), 2);
        // After a failed read the rows change in memory only; saving them would replace a list the
        // model never saw.
        QCOMPARE(store->writes, 0);
        QCOMPARE(store->removes, 0);
        QCOMPARE(stored(), list);
    }

    void importDoesNotReloadTheModel()
    {
        auto model = makeModel();
        model->add("mine", "1");
        {
            // The presenter writes to the same vault behind the model's back.
            SettingsPresenter presenter(vault);
            presenter.importSettingsFromString(
                "{\"credentials/"
                "saved\":\"[{\\\"name\\\":\\\"imported\\\",\\\"password\\\":\\\"2\\\"}]\"}");
        }
        QVERIFY(stored().contains("imported"));
        QCOMPARE(model->rowCount(), 1);
        QCOMPARE(model->nameAt(0), QStringLiteral("mine"));
        // The next change stores the model's list over the imported one, even one that leaves
        // the list as it was before the import.
        model->add("mine", "1");
        QVERIFY(!stored().contains("imported"));
        QVERIFY(stored().contains("mine"));
    }
};

int main(int argc, char **argv)
{
    // Declared first so that it is destroyed last, after the application and the test that use the
    // directory.
    QTemporaryDir config;
    // Has to be set before the first QSettings is made, which is when the configuration path is
    // looked up.
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    QCoreApplication app(argc, argv);
    // The default QSettings constructor takes its file from these two names; the random part keeps
    // parallel runs apart.
    QCoreApplication::setOrganizationName(QStringLiteral("ZelkorTest"));
    QCoreApplication::setApplicationName(QStringLiteral("tst_savedcredentialsmodel-")
                                         + QUuid::createUuid().toString(QUuid::Id128));
    TestSavedCredentialsModel test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_savedcredentialsmodel.moc"
