/*
 * Drives the maths editor end to end: keys and clicks go into the loaded QML, and the checks read
 * the edited protobuf document, the view's properties, the kept selection and the compile
 * messages. The catalogue, settings, live store and logger are built once and shared by the tests,
 * while the view fixture and the maths presenter are new for each one. A test prepares a document,
 * opens the view on it and then acts, so anything the view reads at load must be in place before
 * it is opened. A document change reaches the evaluator through the presenter's configChanged
 * signal, and its compile result comes back to the status line. Much of this happens later in the
 * event loop, hence the many checks that retry until they hold.
 */
#include "configlistmodel.h"
#include "configmodel.h"
#include "datalogger.h"
#include "dataloggerpresenter.h"
#include "helppresenter.h"
#include "highlighterwrapper.h"
#include "mathspresenter.h"
#include "memorysecretstore.h"
#include "protectedsettings.h"
#include "realtimechanneldata.h"
#include "realtimechannelvaluemodel.h"
#include "settingspresenter.h"
#include "testcatalogue.h"
#include "viewfixture.h"

#include <QSignalSpy>

// The maths editor as the main menu opens it (by URL, with the application's context
// properties) over a real client document, a real maths presenter whose evaluator compiles what
// the view writes, the live value store and the data logger for the preview.
class TestMathsEditorViews : public QObject
{
    Q_OBJECT

    static constexpr ZelkorId::Raw speed = 0x01000000u | 144;
    static constexpr ZelkorId::Raw rpm = 0x01000000u | 145;
    static constexpr ZelkorId::Raw gear = 0x01000000u | 146;
    // Both serve as catalogue channels and as the output ids of the two sample expressions, so
    // display names, plot ids and live values can be checked against the same numbers.
    static constexpr ZelkorId::Raw outA = 0x01000000u | 900;
    static constexpr ZelkorId::Raw outB = 0x01000000u | 901;
    static constexpr ZelkorId::Raw lapEvent = ZelkorId::EventBit | 0x01000000u | 60;

    // Declaration order matters: members are destroyed in reverse, so the fixture and the
    // presenters go before the logger, store and catalogue whose raw pointers they were given.
    std::unique_ptr<zktest::TestCatalogue> catalogue;
    std::unique_ptr<SettingsPresenter> settings;
    std::unique_ptr<RealtimeChannelData> store;
    std::unique_ptr<DataLogger> logger;
    std::unique_ptr<DataLoggerPresenter> loggerPresenter;
    std::unique_ptr<MathsPresenter> maths;
    std::unique_ptr<ViewFixture> ui;
    // Not owned: it points into the scene held by ui and is valid only while that scene's content
    // is loaded. init() clears it, and open() or the popup test sets it.
    QObject *view = nullptr;

    // Fetched from the presenter on each call, because installing another document replaces the
    // message. A reference kept across such a change would refer to the old one. The cast is
    // unchecked and relies on the client root being a HalvoranClientConfig.
    const api::Math &documentMath() const
    {
        return static_cast<api::HalvoranClientConfig *>(ui->presenter->clientRoot()->message())
            ->math();
    }
    // Both indices must exist; protobuf does not turn a missing element into an empty one here, so
    // tests that add elements check the count first.
    const api::MathExpression &expr(int g, int e) const
    {
        return documentMath().groups(g).expressions(e);
    }

    // Builds one group, "Engine", with Power (error index 1, input rpm, output outA) and Slip
    // (error index 2, input speed, output outB). Several tests rely on these exact texts, indices
    // and the single input per expression.
    static std::shared_ptr<api::HalvoranClientConfig> twoExpressions()
    {
        auto doc = std::make_shared<api::HalvoranClientConfig>();
        doc->add_windows()->set_layout("single");
        api::MathExpressionGroup *g = doc->mutable_math()->add_groups();
        g->set_name("Engine");
        for (int i = 0; i < 2; ++i) {
            api::MathExpression *e = g->add_expressions();
            e->set_name(i == 0 ? "Power" : "Slip");
            e->set_errorchannelindex(i + 1);
            e->set_outputchannelid(i == 0 ? outA : outB);
            e->set_expression(i == 0 ? "rpm * 2" : "speed + 1");
            api::MathVariable *v = e->add_inputs();
            v->set_name(i == 0 ? "rpm" : "speed");
            v->set_channelid(i == 0 ? rpm : speed);
        }
        return doc;
    }

    // Opens the view the way the main menu's popup does: a loader with its resource URL.
    bool open(const std::shared_ptr<api::HalvoranClientConfig> &doc, QSize size = QSize(1280, 900))
    {
        // The document goes in before the QML is loaded, so the view finds its groups and the kept
        // selection can be applied while it is being created.
        ui->presenter->setBinaryClientConfiguration(doc);
        const QByteArray body
            = "Rectangle {\ncolor: Style.colorBackground\n"
              "Loader { objectName: \"loader\"; anchors.fill: parent\n"
              "source: \"qrc:/modules/Zelkor/Shell/views/HalvoranMathsConfig.qml\" }\n}\n";
        if (!ui->load(body, size))
            return false;
        view = ui->view->rootObject()->findChild<QObject *>(QStringLiteral("mathsConfig"));
        return view != nullptr;
    }

    // Calls a QML function with zero, one or two arguments; an invalid QVariant means "not given".
    // A zero is still a valid value, so call("selectGroup", 0) passes one argument. b counts only
    // when a is given too.
    QVariant call(const char *function, const QVariant &a = {}, const QVariant &b = {})
    {
        QVariant result;
        if (!a.isValid())
            QMetaObject::invokeMethod(view, function, Q_RETURN_ARG(QVariant, result));
        else if (!b.isValid())
            QMetaObject::invokeMethod(view, function, Q_RETURN_ARG(QVariant, result),
                                      Q_ARG(QVariant, a));
        else
            QMetaObject::invokeMethod(view, function, Q_RETURN_ARG(QVariant, result),
                                      Q_ARG(QVariant, a), Q_ARG(QVariant, b));
        return result;
    }
    QQuickItem *item(const QString &name) const { return ui->findInScene(name); }
    QQuickItem *editorArea() const
    {
        return ViewFixture::findIn(item(QStringLiteral("expressionEditor")),
                                   QStringLiteral("area"));
    }
    QString editorText() const { return editorArea()->property("text").toString(); }
    // Gives an empty string when the line is not in the scene, so an absent line and a blank one
    // look the same here. Tests that care about absence ask item() instead.
    QString status() const
    {
        QQuickItem *line = item(QStringLiteral("compileStatus"));
        return line ? line->property("text").toString() : QString();
    }
    void focusEditorAtEnd()
    {
        // Keys reach the active window only.
        ui->view->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(ui->view.get()));
        QQuickItem *area = editorArea();
        QVERIFY(area);
        area->forceActiveFocus();
        QTRY_VERIFY(area->hasActiveFocus());
        // Placed after the focus has arrived, so that the text typed next is appended to the
        // expression instead of landing wherever the cursor was.
        area->setProperty("cursorPosition", editorText().size());
    }
    // The row counts from 0 among the tiles found in the named list at this moment, so it has to
    // be called again, not cached, after rows were added, moved or removed.
    void clickRow(const QString &list, int row)
    {
        const QList<QQuickItem *> rows = ViewFixture::all(item(list), "dragDropTile");
        QVERIFY(row < rows.size());
        ui->click(rows[row]);
    }
    // Searched in the object tree and not in the scene, since a Qt Quick popup is a QObject but
    // not an item.
    QObject *completionPopup() const
    {
        return view->findChild<QObject *>(QStringLiteral("completionPopup"));
    }
    QStringList candidates() const { return view->property("completionCandidates").toStringList(); }

private slots:
    // Runs once before all tests. What is built here keeps its state from one test to the next,
    // including values fed into the live store, so a test that expects a channel to have no value
    // depends on no earlier test having written it.
    void initTestCase()
    {
        qRegisterMetaType<TimestampMs>("TimestampMs");
        catalogue = std::make_unique<zktest::TestCatalogue>();
        QVERIFY(catalogue->addChannel(zktest::TestChannel(speed, "Vehicle Speed", "km/h")));
        QVERIFY(catalogue->addChannel(zktest::TestChannel(rpm, "Engine Speed", "rpm")));
        QVERIFY(catalogue->addChannel(zktest::TestChannel(gear, "Gear")));
        QVERIFY(catalogue->addChannel(zktest::TestChannel(outA, "Power")));
        QVERIFY(catalogue->addChannel(zktest::TestChannel(outB, "Slip")));
        QVERIFY(catalogue->addChannel(lapEvent, QStringLiteral("Lap Event")));
        // The SQL adjusts the channels added above, addressed by decimal id: speed is 0x01000000 +
        // 144 = 16777360. The variable names become the names given to picked inputs, where
        // "engine_rpm" differs on purpose from the "rpm" used in the sample document. The
        // enumeration on gear feeds the lookup in the completion test.
        QVERIFY(catalogue->load(
            QStringLiteral("UPDATE channels_src SET variable_name = 'speed' WHERE qualified_id "
                           "= %1; UPDATE channels_src SET variable_name = 'engine_rpm' WHERE "
                           "qualified_id = %2; UPDATE channels_src SET enumeration_text = "
                           "'0=Neutral;1=First;2=Second' WHERE qualified_id = %3;")
                .arg(speed)
                .arg(rpm)
                .arg(gear)));
        settings = std::make_unique<SettingsPresenter>(
            std::make_shared<ProtectedSettings>(std::make_shared<zktest::MemorySecretStore>()));
        store = std::make_unique<RealtimeChannelData>(catalogue->manager());
        logger = std::make_unique<DataLogger>(catalogue->manager());
        loggerPresenter = std::make_unique<DataLoggerPresenter>(logger.get(), catalogue->manager());
    }
    void init()
    {
        ui = std::make_unique<ViewFixture>();
        // maths is also the context object of the connection below, so destroying it ends the
        // connection and the captured raw pointer is not used afterwards.
        maths = std::make_unique<MathsPresenter>(catalogue->manager());
        // Pushes at once instead of after main's quiet spell.
        connect(ui->presenter.get(), &ConfigurationPresenter::configChanged, maths.get(),
                [push = makeMathsPushFunction(ui->presenter.get(), maths.get())] { push(); });
        // The settings object outlives each test, so the selection left by the previous one is
        // reset. A test that wants another kept selection sets it after this and before opening
        // the view.
        settings->set_mathGroupIndex(0);
        settings->set_mathExpressionIndex(0);
        ui->publish(QStringLiteral("channelManager"), catalogue->manager());
        ui->publish(QStringLiteral("settingsPresenter"), settings.get());
        ui->publish(QStringLiteral("mathsPresenter"), maths.get());
        ui->publish(QStringLiteral("realtimeChannelData"), store.get());
        ui->publish(QStringLiteral("dataLoggerPresenter"), loggerPresenter.get());
        view = nullptr;
    }
    // The scene goes first because its context properties point at the maths presenter. The shared
    // objects stay for the next test.
    void cleanup()
    {
        ui.reset();
        maths.reset();
    }

    void groupsAndExpressionsKeepTheirSelection()
    {
        auto doc = twoExpressions();
        api::MathExpressionGroup *second = doc->mutable_math()->add_groups();
        second->set_name("Chassis");
        // Index 4 leaves a gap at 3 and sits in another group, which lets the test tell "smallest
        // free over all groups" from "highest plus one" or "free in this group".
        second->add_expressions()->set_errorchannelindex(4);
        // Set before the view opens: the check that follows proves that the view starts on the
        // kept group and not on the first.
        settings->set_mathGroupIndex(1);
        QVERIFY(open(doc));
        QCOMPARE(item(QStringLiteral("groupNameField"))->property("text").toString(),
                 QStringLiteral("Chassis"));

        // Another group than the kept one starts at its first expression.
        settings->set_mathExpressionIndex(0);
        clickRow(QStringLiteral("groupList"), 0);
        QCOMPARE(settings->mathGroupIndex(), 0);
        // Moves off the first row on purpose; otherwise the reset to 0 on the next group change
        // could not be seen.
        clickRow(QStringLiteral("expressionList"), 1);
        QCOMPARE(settings->mathExpressionIndex(), 1);
        clickRow(QStringLiteral("groupList"), 1);
        QCOMPARE(settings->mathExpressionIndex(), 0);
        clickRow(QStringLiteral("groupList"), 0);

        // New expressions take the smallest error channel index no expression of any group uses
        // (1, 2 and 4 are taken), are named and selected.
        ui->click(item(QStringLiteral("addExpressionButton")));
        QCOMPARE(documentMath().groups(0).expressions_size(), 3);
        QCOMPARE(expr(0, 2).name(), std::string("New Expression"));
        QCOMPARE(expr(0, 2).errorchannelindex(), 3u);
        QCOMPARE(settings->mathExpressionIndex(), 2);
        // Now 1, 2, 3 and 4 are in use, the 4 by the Chassis group, so the next free index is 5.
        ui->click(item(QStringLiteral("addExpressionButton")));
        QCOMPARE(expr(0, 3).errorchannelindex(), 5u);

        ui->click(item(QStringLiteral("addGroupButton")));
        QCOMPARE(documentMath().groups_size(), 3);
        QCOMPARE(documentMath().groups(2).name(), std::string("New Group"));
        QCOMPARE(settings->mathGroupIndex(), 2);
        // The new group is empty, yet the kept expression index is 0 and not -1. With nothing to
        // delete, the delete button has to be disabled.
        QCOMPARE(settings->mathExpressionIndex(), 0);
        QVERIFY(!item(QStringLiteral("deleteExpressionButton"))->isEnabled());

        // Dragging keeps the moved element selected.
        call("selectGroup", 0);
        // Emulates the end of a drag by invoking itemMoved with the old and new row. The four
        // expressions Power, Slip, New, New become Slip, New, Power, New, so both Power and the
        // selection end at index 2.
        QMetaObject::invokeMethod(
            ui->view->rootObject()->findChild<QObject *>(QStringLiteral("expressionList")),
            "itemMoved", Q_ARG(QVariant, 0), Q_ARG(QVariant, 2));
        QCOMPARE(expr(0, 2).name(), std::string("Power"));
        QCOMPARE(settings->mathExpressionIndex(), 2);

        // A document installed anew (an import, a setup pack) resets the lists; the kept
        // selection stays.
        call("selectGroup", 1);
        QCOMPARE(settings->mathGroupIndex(), 1);
        // Installs a deep copy: the content is equal but the message is a different object, so the
        // view has to rebuild its lists while the selection should not move.
        ui->presenter->setBinaryClientConfiguration(std::make_shared<api::HalvoranClientConfig>(
            *static_cast<api::HalvoranClientConfig *>(ui->presenter->clientRoot()->message())));
        // Gives deferred list updates time to run. The checks below expect an unchanged value, so
        // a retrying check would pass at once and miss a late reset.
        QTest::qWait(50);
        QCOMPARE(settings->mathGroupIndex(), 1);
        QCOMPARE(item(QStringLiteral("groupNameField"))->property("text").toString(),
                 QStringLiteral("Chassis"));

        call("selectGroup", 0);
        // Of Engine, Chassis and New Group the first is removed, so two remain and Chassis moves
        // up to index 0.
        ui->click(item(QStringLiteral("deleteGroupButton")));
        QCOMPARE(documentMath().groups_size(), 2);
        QCOMPARE(documentMath().groups(0).name(), std::string("Chassis"));
    }

    void liveCommitLandsInTheExpressionTyped()
    {
        QVERIFY(open(twoExpressions()));
        QCOMPARE(editorText(), QStringLiteral("rpm * 2"));

        // Typed, then another expression chosen within the debounce: the first one gets it.
        focusEditorAtEnd();
        ui->typeText(QStringLiteral(" + 1"));
        // Compared at once, without retrying: the text must still be pending in the editor, and
        // waiting would let the debounce write it.
        QCOMPARE(expr(0, 0).expression(), std::string("rpm * 2"));
        // Choosing a row has to flush the pending text to the expression the editor was bound to
        // before it is bound to the new one. In the other order " + 1" would end up in Slip.
        clickRow(QStringLiteral("expressionList"), 1);
        QCOMPARE(expr(0, 0).expression(), std::string("rpm * 2 + 1"));
        QCOMPARE(expr(0, 1).expression(), std::string("speed + 1"));
        QCOMPARE(editorText(), QStringLiteral("speed + 1"));
        QCOMPARE(view->property("expressionEditBoundPath").toString(),
                 QStringLiteral("math.groups[0].expressions[1]"));

        // Typing alone is written after the quiet spell, and the editor keeps what is typed.
        focusEditorAtEnd();
        ui->typeText(QStringLiteral(" * 3"));
        QTRY_COMPARE_WITH_TIMEOUT(expr(0, 1).expression(), std::string("speed + 1 * 3"), 3000);
        QCOMPARE(editorText(), QStringLiteral("speed + 1 * 3"));

        // An undo from elsewhere reaches the editor once it has no focus.
        item(QStringLiteral("expressionNameField"))->forceActiveFocus();
        // A single undo takes back the whole typed run " * 3", as it was written to the document
        // in one commit.
        ui->presenter->undo(nullptr);
        QTRY_COMPARE(editorText(), QStringLiteral("speed + 1"));
    }

    void inputsDerivativesAndPreview()
    {
        QVERIFY(open(twoExpressions()));
        auto *highlighter = view->findChild<HighlighterWrapper *>();
        QVERIFY(highlighter);
        QCOMPARE(highlighter->variableNames(), QStringList { QStringLiteral("rpm") });
        QQuickItem *plot = item(QStringLiteral("timePlotLoader"));
        // The plot loader is active with the sample's single input; the counts tried further down
        // switch it off and on again.
        QVERIFY(plot && plot->property("active").toBool());

        // Grows the list from one to three inputs; the existing rpm input stays first and the two
        // new ones are filled by the pickers below.
        call("setInputCount", 3);
        QCOMPARE(expr(0, 0).inputs_size(), 3);
        QCOMPARE(
            ViewFixture::all(item(QStringLiteral("expressionEditor"))->parentItem(), "inputRow")
                .size(),
            3);
        // Picking a channel names the variable after it.
        // Rows of a repeater share their place until the layout has run: order by path.
        QList<QQuickItem *> pickers
            = ViewFixture::all(ui->view->contentItem(), "inputChannelPicker");
        QCOMPARE(pickers.size(), 3);
        std::sort(pickers.begin(), pickers.end(), [](QQuickItem *a, QQuickItem *b) {
            return a->property("path").toString() < b->property("path").toString();
        });
        QMetaObject::invokeMethod(pickers[1], "pick", Q_ARG(QVariant, QVariant(speed)));
        QCOMPARE(expr(0, 0).inputs(1).channelid(), speed);
        QCOMPARE(expr(0, 0).inputs(1).name(), std::string("speed"));
        // The same channel may be used twice: the first input keeps its name "rpm" from the
        // document, while this one gets the catalogue's variable name "engine_rpm".
        QMetaObject::invokeMethod(pickers[2], "pick", Q_ARG(QVariant, QVariant(rpm)));
        QCOMPARE(expr(0, 0).inputs(2).name(), std::string("engine_rpm"));

        // The derivative adds "d" + name right after the name.
        QTRY_VERIFY(pickers[0]->mapToScene(QPointF()).y() < pickers[1]->mapToScene(QPointF()).y());
        // The wait above is needed before clicking: until the rows are laid out they overlap, and
        // a click meant for the first box could hit another row.
        const QList<QQuickItem *> boxes
            = ViewFixture::all(ui->view->contentItem(), "derivativeBox");
        ui->click(boxes[0]);
        QVERIFY(expr(0, 0).inputs(0).generatederivative());
        QTRY_COMPARE(highlighter->variableNames(),
                     (QStringList { "rpm", "drpm", "speed", "engine_rpm" }));
        // The list starts with the output channel, followed by the inputs in order, then 0 for an
        // unused slot: outA, rpm, speed, rpm, 0. The ids are compared as doubles because QML
        // numbers are doubles.
        const QVariantList ids = view->property("timePlotIds").toList();
        QCOMPARE(ids.mid(0, 5),
                 (QVariantList { double(outA), double(rpm), double(speed), double(rpm), 0.0 }));

        // Five inputs are too many for the preview and none leaves nothing to plot, so the loader
        // is off at 5 and 0 but on at 3 and 1.
        call("setInputCount", 5);
        QTRY_VERIFY(!plot->property("active").toBool());
        call("setInputCount", 0);
        QCOMPARE(expr(0, 0).inputs_size(), 0);
        QVERIFY(!plot->property("active").toBool());
        QCOMPARE(highlighter->variableNames(), QStringList());
        call("setInputCount", 1);
        QTRY_VERIFY(plot->property("active").toBool());
    }

    void compileStatusLine()
    {
        auto doc = twoExpressions();
        doc->mutable_math()->mutable_groups(0)->mutable_expressions(1)->set_expression("speed +");
        // This expression gets an error channel index but no output channel, for the case below in
        // which the evaluator has no result for it.
        api::MathExpression *third = doc->mutable_math()->mutable_groups(0)->add_expressions();
        third->set_errorchannelindex(3);
        QVERIFY(open(doc));
        // Waits for the evaluator's first results; before them the status line has nothing to show
        // for a compile.
        QTRY_VERIFY(!maths->mathCompileMessages().isEmpty());
        QCOMPARE(status(), QStringLiteral("Compile OK"));
        QVERIFY(item(QStringLiteral("compileStatus")));

        call("selectExpression", 1);
        QTRY_VERIFY(status().startsWith(QStringLiteral("Compile error: ")));
        // The prefix "Compile error: " is 15 characters long, so anything longer proves that the
        // compiler's own message follows it.
        QVERIFY(status().size() > 15);
        QCOMPARE(item(QStringLiteral("compileStatus"))->property("color").value<QColor>(),
                 ui->style(QStringLiteral("colorError")).value<QColor>());

        // Not compiled by the evaluator (no output) while others are: no line.
        call("selectExpression", 2);
        QTRY_VERIFY(!item(QStringLiteral("compileStatus")));

        // No maths at all: the device's compile-error channel of the expression's index.
        auto empty = std::make_shared<api::HalvoranClientConfig>();
        api::MathExpression *only = empty->mutable_math()->add_groups()->add_expressions();
        only->set_errorchannelindex(2);
        ui->presenter->setBinaryClientConfiguration(empty);
        // Hands the evaluator an empty configuration so that its messages vanish altogether. While
        // it still reports on other expressions, the line stays hidden instead of falling back to
        // the device.
        maths->setMathConfig(QByteArray());
        QTRY_VERIFY(maths->mathCompileMessages().isEmpty());
        call("selectGroup", 0);
        call("selectExpression", 0);
        // Puts the error channel index into bits 16 to 23 of the base id: masking 0x01010BB8 gives
        // 0x01000BB8, and index 2 shifted by 16 is 0x00020000, so the result is 0x01020BB8.
        const ZelkorId::Raw deviceChannel = (0x01010BB8u & 0xFF00FFFFu) | (2u << 16);
        store->realtimeChannelValuesUpdate(
            1000, { { ZelkorId(deviceChannel), QVariant(QStringLiteral("syntax error")) } });
        QTRY_COMPARE(status(), QStringLiteral("Compiler Output [2]: syntax error"));
    }

    void completionAndEnumInsert()
    {
        auto doc = twoExpressions();
        api::MathExpression *e = doc->mutable_math()->mutable_groups(0)->mutable_expressions(0);
        // Starts from an empty text so that the editor holds exactly what is typed and completed
        // below.
        e->set_expression("");
        api::MathVariable *g = e->add_inputs();
        g->set_name("gear");
        g->set_channelid(gear);
        QVERIFY(open(doc));
        focusEditorAtEnd();

        ui->typeText(QStringLiteral("math.Cl"));
        QTRY_VERIFY(completionPopup()->property("opened").toBool());
        QCOMPARE(candidates(), QStringList { QStringLiteral("math.Clamp(x, lo, hi)") });
        // Accepting a function inserts its name up to the opening bracket and leaves out the
        // parameter list, so the arguments can be typed right away.
        ui->key(Qt::Key_Tab);
        QCOMPARE(editorText(), QStringLiteral("math.Clamp("));
        QTRY_VERIFY(!completionPopup()->property("opened").toBool());

        // Variables follow the builtins; Down and Return choose.
        ui->typeText(QStringLiteral("ge"));
        QTRY_VERIFY(completionPopup()->property("opened").toBool());
        QCOMPARE(candidates(),
                 (QStringList { "gen.Sine(frequencyHz, amplitude, offset)",
                                "gen.Cosine(frequencyHz, amplitude, offset)",
                                "gen.Square(frequencyHz, amplitude, offset, duty?)",
                                "gen.Triangle(frequencyHz, amplitude, offset)",
                                "gen.Sawtooth(frequencyHz, amplitude, offset)",
                                "gen.Step(timeSeconds, valueBefore, valueAfter)",
                                "gen.Pulse(periodSeconds, amplitude, offset, "
                                "pulseWidthSeconds)",
                                "gen.Ramp(slope, min, max)", "gen.Noise(amplitude, offset, seed)",
                                "gen.Chirp(startHz, endHz, durationSeconds, "
                                "amplitude)",
                                "gear" }));
        // Ten generators come before gear, which is therefore row 10 of 0 to 10. Counted from row
        // 0, one Up and eleven Downs end on gear whether the list stops at its ends or wraps: 0
        // stays 0 and runs down to 10, or 0 goes to 10 and 10 + 11 = 21 is again row 10 of 11.
        ui->key(Qt::Key_Up);
        for (int i = 0; i < 10; ++i)
            ui->key(Qt::Key_Down);
        ui->key(Qt::Key_Down);
        ui->key(Qt::Key_Return);
        QCOMPARE(editorText(), QStringLiteral("math.Clamp(gear"));

        // Escape closes; a cursor move that is not typing closes too.
        ui->typeText(QStringLiteral(", rp"));
        QTRY_VERIFY(completionPopup()->property("opened").toBool());
        QCOMPARE(candidates(), QStringList { QStringLiteral("rpm") });
        ui->key(Qt::Key_Escape);
        QTRY_VERIFY(!completionPopup()->property("opened").toBool());
        // The word is now exactly "rpm", and a finished name is no longer offered as its own
        // completion.
        ui->typeText(QStringLiteral("m"));
        QCOMPARE(candidates(), QStringList());
        // Deleting counts as typing, so the prefix "rp" brings the list back even though Escape
        // had closed it before.
        ui->key(Qt::Key_Backspace);
        QTRY_VERIFY(completionPopup()->property("opened").toBool());
        ui->key(Qt::Key_Left);
        QTRY_VERIFY(!completionPopup()->property("opened").toBool());

        // The gear input has an enumeration: its value numbers go in at the cursor.
        QQuickItem *lookup = item(QStringLiteral("enumLookup"));
        QVERIFY(lookup);
        // One entry only: of the two inputs, rpm has no enumeration. The label joins the input's
        // variable name with the channel's name.
        const QVariantList entries = view->property("enumEntries").toList();
        QCOMPARE(entries.size(), 1);
        QCOMPARE(entries[0].toMap().value("label").toString(), QStringLiteral("gear \u2014 Gear"));
        QQuickItem *values = ViewFixture::findIn(lookup, QStringLiteral("enumValueBox"));
        // Row 2 is "2=Second", so the number to be inserted is 2.
        values->setProperty("currentIndex", 2);
        // The Left key above moved the cursor to between "r" and "p". Without this the insertion
        // would give "r2p" instead of "rp2".
        editorArea()->setProperty("cursorPosition", editorText().size());
        ui->click(ViewFixture::findIn(lookup, QStringLiteral("enumInsertButton")));
        QCOMPARE(editorText(), QStringLiteral("math.Clamp(gear, rp2"));
        QTRY_VERIFY(editorArea()->hasActiveFocus());
    }

    void liveValuesOfInputsAndOutput()
    {
        QVERIFY(open(twoExpressions()));
        // No value has been fed for outA yet, so the output text is not in the scene at all. This
        // holds only as long as no earlier test writes outA into the shared store.
        QVERIFY(!item(QStringLiteral("outputValueText")));
        store->realtimeChannelValuesUpdate(
            2000, { { ZelkorId(rpm), QVariant(4200.0) }, { ZelkorId(outA), QVariant(8400.0) } });
        QTRY_VERIFY(item(QStringLiteral("outputValueText")));
        QCOMPARE(item(QStringLiteral("outputValueText"))->property("text").toString(),
                 QStringLiteral("Current Output Value: ")
                     + catalogue->manager()->displayValue(outA, QVariant(8400.0)));
        QQuickItem *input
            = ViewFixture::findIn(item(QStringLiteral("inputRow")), QStringLiteral("inputValue"));
        QVERIFY(input);
        const QList<QQuickItem *> texts = input->childItems();
        // Only some visible child has to show the value, formatted by the catalogue as the user
        // sees it; hidden children are ignored, so a match in one of them does not count.
        QVERIFY(std::any_of(texts.begin(), texts.end(), [&](QQuickItem *t) {
            return t->isVisible()
                && t->property("text").toString()
                == catalogue->manager()->displayValue(rpm, QVariant(4200.0));
        }));
    }

    // In the main menu's popup, Escape first closes the completion list, then the popup.
    void escapeInsideThePopup()
    {
        auto doc = twoExpressions();
        doc->mutable_math()->mutable_groups(0)->mutable_expressions(0)->set_expression("");
        // open() is not used here because the view has to be created inside the popup's deferred
        // content, which exists only after the popup was opened.
        ui->presenter->setBinaryClientConfiguration(doc);
        const QByteArray body
            = "Rectangle {\ncolor: Style.colorBackground\n"
              "ZkPopup { id: popup; objectName: \"popup\"; width: parent.width * 0.95\n"
              "height: parent.height * 0.95; closePolicy: Popup.CloseOnEscape\n"
              "deferredContentItem: Component { Loader { anchors.fill: parent\n"
              "source: \"qrc:/modules/Zelkor/Shell/views/HalvoranMathsConfig.qml\" } } }\n}\n";
        QVERIFY(ui->load(body, QSize(1280, 900)));
        QObject *popup = ui->view->rootObject()->findChild<QObject *>(QStringLiteral("popup"));
        QMetaObject::invokeMethod(popup, "open");
        QTRY_VERIFY(popup->property("opened").toBool());
        // The popup loads its content each time it opens: the editor is the one on screen.
        QTRY_VERIFY((view = ui->findInScene(QStringLiteral("mathsConfig"))) != nullptr);
        // Laid out and bound to the first expression.
        QTRY_VERIFY(editorArea() && editorArea()->width() > 0 && editorArea()->isEnabled());
        focusEditorAtEnd();
        ui->typeText(QStringLiteral("math.Sq"));
        QTRY_VERIFY(completionPopup()->property("opened").toBool());
        ui->key(Qt::Key_Escape);
        QTRY_VERIFY(!completionPopup()->property("opened").toBool());
        // The first Escape must be consumed by the completion list; if it went on to the popup,
        // the whole editor would close while the user only meant to dismiss a suggestion.
        QVERIFY(popup->property("opened").toBool());
        ui->key(Qt::Key_Escape);
        // Waits on visible and not on opened, since a Qt Quick popup stays visible until its exit
        // transition is over. From here only the document is read, because view belonged to the
        // content that is now gone.
        QTRY_VERIFY(!popup->property("visible").toBool());
        // Closing released the editor; the typed text was written first.
        QTRY_COMPARE(expr(0, 0).expression(), std::string("math.Sq"));
    }

    void helpOpensTheMathsTopic()
    {
        HelpPresenter help(QStringLiteral("https://docs.invalid/"));
        // Published before the view is opened so that its bindings find the presenter. It is a
        // local object, which is why the scene is torn down at the end of this test.
        ui->publish(QStringLiteral("helpPresenter"), &help);
        QVERIFY(open(twoExpressions()));
        ui->click(item(QStringLiteral("helpButton")));
        QCOMPARE(help.activeTopic(), QStringLiteral("functions/maths"));
        help.close();
        // Clears the topic left by the button, so the check after F1 can only pass if the key set
        // it again.
        help.set_activeTopic(QString());
        // Shortcuts go to the active window only.
        ui->view->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(ui->view.get()));
        ui->key(Qt::Key_F1);
        QCOMPARE(help.activeTopic(), QStringLiteral("functions/maths"));
        // Destroys the scene while help is still alive; the later reset in cleanup() then finds an
        // empty pointer and does nothing.
        ui.reset();
    }

    void render()
    {
        auto doc = twoExpressions();
        // The text covers a local variable, a comment, a line break and drpm. That last name
        // exists only because the derivative of the rpm input is switched on below; without it the
        // expression would not compile.
        doc->mutable_math()->mutable_groups(0)->mutable_expressions(0)->set_expression(
            "let p = math.Clamp(rpm * 0.5, 0, 9000); // power (kW)\np * filter.LowPass(drpm, 2)");
        doc->mutable_math()
            ->mutable_groups(0)
            ->mutable_expressions(0)
            ->mutable_inputs(0)
            ->set_generatederivative(true);
        doc->mutable_math()->mutable_groups(0)->mutable_expressions(0)->set_evaluationmode(
            api::MathsEvaluationMode(1));
        QVERIFY(open(doc, QSize(1200, 820)));
        QTRY_COMPARE(status(), QStringLiteral("Compile OK"));
        // With the completion list open under the cursor.
        focusEditorAtEnd();
        ui->typeText(QStringLiteral(" + filter.W"));
        QTRY_VERIFY(completionPopup()->property("opened").toBool());
        // Leaves the opened list some time to be laid out and drawn before the picture is taken.
        QTest::qWait(100);
        QVERIFY(ui->render(QStringLiteral("mathseditor-maths")));
        // QFile::copy does not overwrite, so the picture of an earlier run is removed first.
        // Neither result is checked: only the rendering itself decides whether the test passes.
        QFile::remove(QStringLiteral("/tmp/mathseditor-maths.png"));
        QFile::copy(QDir(QCoreApplication::applicationDirPath())
                        .filePath(QStringLiteral("render-mathseditor-maths.png")),
                    QStringLiteral("/tmp/mathseditor-maths.png"));
    }
};

// The class with Q_OBJECT lives in this source file, so its generated moc code has to be included
// here, after the class definition.
QTEST_MAIN(TestMathsEditorViews)
#include "tst_mathseditorviews.moc"
