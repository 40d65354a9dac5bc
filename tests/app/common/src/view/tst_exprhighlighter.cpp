/*
 * Attaches the expression highlighter to text documents and reads the colours back from the block
 * layouts, then does the same through the QML wrapper. The helpers in the anonymous namespace find
 * a text's column and the format left there. Other tests count which lines are coloured again
 * after an edit, compare the hand-written names and signatures with the compiler's builtin
 * catalogue, and follow the highlighter's lifetime when the wrapper or its document goes away.
 * Bracket colours depend on earlier lines too, through the depth each line leaves in its user
 * state.
 */
#include "builtincatalogue.h"
#include "exprhighlighter.h"
#include "highlighterwrapper.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickTextDocument>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <set>

namespace {

// Expected colours, written out here again, so a change of the highlighter's colours needs the
// same change here. Variable is the colour the tests pass in and also the one the wrapper uses
// when QML sets none.
const QColor Keyword(0xBB, 0x9A, 0xF7);
const QColor Builtin(0x7A, 0xA2, 0xF7);
const QColor Special(0x4E, 0xC9, 0xB0);
const QColor Number(0xFF, 0x9E, 0x64);
const QColor Operator(0x56, 0xB6, 0xC2);
const QColor Comment(0x56, 0x5F, 0x89);
const QColor Variable(0xE5, 0xC0, 0x7B);

// The format the highlighter left at one character, read back from the block's layout.
QTextCharFormat formatAt(const QTextDocument &doc, int blockNumber, int column)
{
    const QTextBlock block = doc.findBlockByNumber(blockNumber);
    QTextCharFormat found;
    // A syntax highlighter puts its formats in the layout and leaves the document's own character
    // formats alone. A range covers start up to, but not including, start + length; with
    // overlapping ranges the last one wins, and with none the default format is returned.
    for (const QTextLayout::FormatRange &range : block.layout()->formats()) {
        if (column >= range.start && column < range.start + range.length)
            found = range.format;
    }
    return found;
}

// An invalid colour stands for uncoloured text, which is what the rows expecting QColor() compare
// with.
QColor colourAt(const QTextDocument &doc, int blockNumber, int column)
{
    const QTextCharFormat format = formatAt(doc, blockNumber, column);
    return format.hasProperty(QTextFormat::ForegroundBrush) ? format.foreground().color()
                                                            : QColor();
}

// Column of the n-th occurrence of a text in a block.
int col(const QTextDocument &doc, int blockNumber, const QString &what, int n = 0)
{
    // n counts from 0, and each search starts one past the last hit: in "let speed =
    // math.Sin(angle) // was (2) speed", "speed" gives column 4 for n = 0 and the one in the
    // comment for n = 1. A text that does not occur gives -1.
    const QString text = doc.findBlockByNumber(blockNumber).text();
    int at = -1;
    for (int i = 0; i <= n; ++i)
        at = int(text.indexOf(what, at + 1));
    return at;
}

// Notes the number of each block the framework asks for, before colouring it as usual, so a test
// can see the exact order and extent of a re-colouring.
class CountingHighlighter : public ExprHighlighter
{
public:
    using ExprHighlighter::ExprHighlighter;
    QList<int> blocks;

protected:
    void highlightBlock(const QString &text) override
    {
        blocks.append(currentBlock().blockNumber());
        ExprHighlighter::highlightBlock(text);
    }
};

// The framework colours a newly attached document from the event loop; tests want it at once.
template<typename H = ExprHighlighter> H *attach(QTextDocument &doc)
{
    // The document is the parent and deletes the highlighter. Because the first colouring runs
    // from the event loop, after construction, it reaches the highlightBlock() override of H.
    auto *h = new H(&doc);
    QCoreApplication::processEvents();
    return h;
}

struct Signature
{
    QString qualifiedName;
    int named = 0; // arguments named in the list, optional ones excluded
    bool optional = false; // a trailing "name?"
    bool variadic = false; // a trailing "..."
};

// Splits a completion word such as "math.Clamp(x, lo, hi)": the name is math.Clamp, and the text
// between the brackets yields three named arguments. The word must end in its closing bracket,
// since size - open - 2 leaves out exactly the two brackets. An empty list gives named = 0, as
// empty parts are skipped.
Signature parseSignature(const QString &word)
{
    Signature s;
    const qsizetype open = word.indexOf(u'(');
    s.qualifiedName = word.left(open);
    const QString list = word.mid(open + 1, word.size() - open - 2);
    for (QString arg : list.split(u',', Qt::SkipEmptyParts)) {
        arg = arg.trimmed();
        if (arg == QLatin1String("..."))
            s.variadic = true;
        else if (arg.endsWith(u'?'))
            s.optional = true;
        else
            ++s.named;
    }
    return s;
}

} // namespace

class TestExprHighlighter : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { qmlRegisterType<HighlighterWrapper>("Zelkor", 1, 0, "ExprHighlighter"); }

    void ruleSpansAndOverrides()
    {
        QTextDocument doc(QStringLiteral("let speed = math.Sin(angle) // was (2) speed"));
        auto *h = attach(doc);
        // Colours again before it returns, with no event loop pass, so the checks can follow at
        // once.
        h->setVariableNames({ QStringLiteral("speed"), QStringLiteral("angle") }, Variable);

        QCOMPARE(colourAt(doc, 0, 0), Keyword);
        QCOMPARE(formatAt(doc, 0, 0).fontWeight(), int(QFont::Bold));
        QCOMPARE(colourAt(doc, 0, col(doc, 0, "speed")), Variable);
        QCOMPARE(formatAt(doc, 0, col(doc, 0, "speed")).fontWeight(), int(QFont::Bold));
        QCOMPARE(colourAt(doc, 0, col(doc, 0, "=")), Operator);
        QCOMPARE(colourAt(doc, 0, col(doc, 0, "math")), Builtin);
        QCOMPARE(colourAt(doc, 0, col(doc, 0, "Sin")), Builtin);
        QCOMPARE(formatAt(doc, 0, col(doc, 0, "Sin")).fontWeight(), int(QFont::Bold));
        QCOMPARE(colourAt(doc, 0, col(doc, 0, "angle")), Variable);
        QCOMPARE(colourAt(doc, 0, col(doc, 0, "(")), ExprHighlighter::bracketPalette().at(0));
        QCOMPARE(colourAt(doc, 0, col(doc, 0, ")")), ExprHighlighter::bracketPalette().at(0));

        // The comment wins over the number inside it; its brackets and variables still stand out.
        const int slash = col(doc, 0, "//");
        QCOMPARE(colourAt(doc, 0, slash), Comment);
        QVERIFY(formatAt(doc, 0, slash).fontItalic());
        QCOMPARE(colourAt(doc, 0, col(doc, 0, "was")), Comment);
        QCOMPARE(colourAt(doc, 0, col(doc, 0, "2")), Comment);
        // The second opening bracket, the one in the comment. The pair in the code has closed, so
        // the depth is back at 0, and the bracket's format replaces the comment's format as a
        // whole: no italics remain.
        const int commentBracket = col(doc, 0, "(", 1);
        QCOMPARE(colourAt(doc, 0, commentBracket), ExprHighlighter::bracketPalette().at(0));
        QVERIFY(!formatAt(doc, 0, commentBracket).fontItalic());
        QVERIFY(formatAt(doc, 0, commentBracket).fontWeight() != int(QFont::Bold));
        QCOMPARE(colourAt(doc, 0, col(doc, 0, "speed", 1)), Variable);
    }

    void tokenColours_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("token");
        QTest::addColumn<QColor>("colour");

        const auto row = [](const char *name, const char *text, const char *token, QColor colour) {
            QTest::newRow(name) << QString::fromLatin1(text) << QString::fromLatin1(token)
                                << colour;
        };
        // The token is looked up at its first occurrence, so that must be the one meant; QColor()
        // means that no rule may colour it.
        row("decimal", "x + 12.5", "12.5", Number);
        // No word boundary before a point after a blank: the digits alone are a number.
        row("leading point", "x + .5", "5", Number);
        row("exponent", "x * 2.5e3", "2.5e3", Number);
        row("hexadecimal as a whole", "0x1F + y", "0x1F", Number);
        row("binary as a whole", "0b101 + y", "0b101", Number);
        row("digit ending a name is no number", "rpm2 + 1", "2", QColor());
        row("special name", "previousResult + 1", "previousResult", Special);
        row("PI alone is special", "2 * PI", "PI", Special);
        row("math.PI is a builtin", "2 * math.PI", "math.PI", Builtin);
        // Namespace and name are matched separately, so the highlighter does not ask whether the
        // pair exists.
        row("any namespace with any name", "gen.Sin(t)", "gen.Sin", Builtin);
        row("unknown name is no builtin", "math.Sinus(t)", "Sinus", QColor());
        row("operator run", "a >= b", ">=", Operator);
        row("conditional", "a ? b : c", ":", Operator);
        row("keyword not in a name", "notice + 1", "notice", QColor());
        row("keyword", "a and not b", "not", Keyword);
    }

    void tokenColours()
    {
        QFETCH(QString, text);
        QFETCH(QString, token);
        QFETCH(QColor, colour);
        QTextDocument doc(text);
        attach(doc);
        const int at = col(doc, 0, token);
        QVERIFY(at >= 0);
        // Checks each character, so a rule that caught just the 0 of 0x1F would fail.
        for (int i = at; i < at + token.size(); ++i)
            QCOMPARE(colourAt(doc, 0, i), colour);
    }

    void bracketDepth_data()
    {
        QTest::addColumn<QString>("text");
        // For each line, the palette index of each bracket in order.
        QTest::addColumn<QList<QList<int>>>("palette");
        QTest::addColumn<QList<int>>("states");

        // An opening bracket takes the depth before it and then raises it; a closing one lowers it
        // first and takes the result. So "((x))" reads 0, 1, 1, 0, and the state is the depth left
        // at the end of the line.
        QTest::newRow("two nested pairs")
            << "((x))" << QList<QList<int>> { { 0, 1, 1, 0 } } << QList<int> { 0 };
        // Line one opens two and ends in state 2; line two starts from there, so its brackets take
        // 1 and 0.
        QTest::newRow("open brackets carry to the next line")
            << "math.Max((a,\nb), c)" << QList<QList<int>> { { 0, 1 }, { 1, 0 } }
            << QList<int> { 2, 0 };
        // The depth does not go below 0, so the "(" after the stray bracket still starts at 0.
        QTest::newRow("stray closing bracket stays at depth 0")
            << ") + (a)" << QList<QList<int>> { { 0, 0, 0 } } << QList<int> { 0 };
        // The kinds need not match: ")" after "([{" lowers the depth from 3 to 2 and takes index
        // 2.
        QTest::newRow("kinds share one depth")
            << "([{)]}" << QList<QList<int>> { { 0, 1, 2, 2, 1, 0 } } << QList<int> { 0 };
        QTest::newRow("palette wraps after six")
            << "(((((((" << QList<QList<int>> { { 0, 1, 2, 3, 4, 5, 0 } } << QList<int> { 7 };
    }

    void bracketDepth()
    {
        QFETCH(QString, text);
        QFETCH(QList<QList<int>>, palette);
        QFETCH(QList<int>, states);
        QTextDocument doc(text);
        attach(doc);
        QCOMPARE(doc.blockCount(), palette.size());
        for (int b = 0; b < doc.blockCount(); ++b) {
            const QTextBlock block = doc.findBlockByNumber(b);
            QCOMPARE(block.userState(), states.at(b));
            QList<int> seen;
            for (int i = 0; i < block.text().size(); ++i) {
                if (QStringLiteral("()[]{}").contains(block.text().at(i))) {
                    const QTextCharFormat f = formatAt(doc, b, i);
                    seen.append(
                        int(ExprHighlighter::bracketPalette().indexOf(f.foreground().color())));
                    QVERIFY(!f.hasProperty(QTextFormat::FontWeight));
                }
            }
            QCOMPARE(seen, palette.at(b));
        }
    }

    void typingRecoloursOnlyWhatChanged()
    {
        QTextDocument doc(QStringLiteral("a + 1\nmath.Max(b,\nc)\nd\ne"));
        // Edits are announced only to a document with a layout, as a text area's has.
        doc.documentLayout();
        auto *h = attach<CountingHighlighter>(doc);
        QCOMPARE(h->blocks.size(), 5);
        h->blocks.clear();

        // A character that leaves the depth alone: only its own line.
        QTextCursor cursor(doc.findBlockByNumber(0));
        cursor.movePosition(QTextCursor::EndOfBlock);
        cursor.insertText(QStringLiteral("2"));
        QCOMPARE(h->blocks, QList<int> { 0 });

        // An opening bracket: its line and the following lines whose depth changed, through the
        // first whose end state stays as it was.
        h->blocks.clear();
        cursor.insertText(QStringLiteral("("));
        // The end states go from 0, 1, 0, 0, 0 to 1, 2, 1, 1, 1. As each differs from the old one,
        // the re-colouring runs to the last line.
        QCOMPARE(h->blocks, (QList<int> { 0, 1, 2, 3, 4 }));
        QCOMPARE(doc.findBlockByNumber(4).userState(), 1);

        h->blocks.clear();
        cursor.deletePreviousChar();
        QCOMPARE(h->blocks, (QList<int> { 0, 1, 2, 3, 4 }));
        QCOMPARE(doc.findBlockByNumber(4).userState(), 0);
    }

    void variableNames_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("token");
        QTest::addColumn<bool>("coloured");

        // For a row with false, no character of the token may have the variable colour, though
        // other colours are allowed.
        QTest::newRow("whole word") << QStringList { "rpm" } << "rpm + rpmx"
                                    << "rpmx" << false;
        QTest::newRow("derivative name") << QStringList { "rpm", "drpm" } << "drpm * 2"
                                         << "drpm" << true;
        // Unescaped in a regular expression, the point in "a.b" would match the X of "aXb" as
        // well.
        QTest::newRow("special characters matched literally")
            << QStringList { "a.b" } << "a.b + aXb"
            << "aXb" << false;
        QTest::newRow("special characters still match") << QStringList { "a.b" } << "a.b + aXb"
                                                        << "a.b" << true;
        QTest::newRow("empty list colours nothing") << QStringList {} << "rpm + 1"
                                                    << "rpm" << false;
        // The empty alternative matches the empty text at every word boundary first; the names
        // after it must still be found there.
        QTest::newRow("empty name before a name") << QStringList { "", "rpm" } << "x + rpm"
                                                  << "rpm" << true;
    }

    void variableNames()
    {
        QFETCH(QStringList, names);
        QFETCH(QString, text);
        QFETCH(QString, token);
        QFETCH(bool, coloured);
        QTextDocument doc(text);
        auto *h = attach(doc);
        h->setVariableNames(names, Variable);
        const int at = col(doc, 0, token);
        for (int i = at; i < at + token.size(); ++i)
            QCOMPARE(colourAt(doc, 0, i) == Variable, coloured);

        // Clearing the names takes the colouring off again.
        h->setVariableNames({}, Variable);
        QVERIFY(colourAt(doc, 0, at) != Variable);
    }

    void completionWords()
    {
        HighlighterWrapper wrapper;
        const QStringList words = wrapper.completionWords();
        // Twelve plain words, from "let" to "math.PI" at index 11, and then 75 signatures, one per
        // builtin. agreesWithBuiltinCatalogue() relies on the signatures starting at index 12.
        QCOMPARE(words.size(), 87);
        QCOMPARE(words.first(), QStringLiteral("let"));
        QCOMPARE(words.at(11), QStringLiteral("math.PI"));
        QCOMPARE(words.at(12), QStringLiteral("math.Sin(x)"));
        QCOMPARE(words.at(27), QStringLiteral("math.Clamp(x, lo, hi)"));
        QCOMPARE(words.last(),
                 QStringLiteral("gen.Chirp(startHz, endHz, durationSeconds, amplitude)"));
        QCOMPARE(words, HighlighterWrapper::builtinCompletionWords());
    }

    // The rule and the signatures are written out by hand; the catalogue is what the compiler
    // accepts. A builtin added there without being added here fails this test.
    void agreesWithBuiltinCatalogue()
    {
        std::set<QString> catalogueNames;
        std::set<QString> catalogueNamespaces;
        std::set<QString> catalogueQualified;
        for (const zk::expr::BuiltinInfo &info : zk::expr::allBuiltins()) {
            const QString ns = QString::fromUtf8(info.ns.data(), qsizetype(info.ns.size()));
            const QString name = QString::fromUtf8(info.name.data(), qsizetype(info.name.size()));
            // A name found in several namespaces goes into this set once, while the qualified set
            // keeps them apart.
            catalogueNames.insert(name);
            catalogueNamespaces.insert(ns);
            catalogueQualified.insert(ns + u'.' + name);
        }
        // Pins the catalogue's size: adding a builtin means changing this number, the signatures
        // and the 87 words in completionWords().
        QCOMPARE(zk::expr::allBuiltins().size(), std::size_t(75));

        // Rule 3: every distinct catalogue name once, plus PI, and the same namespaces.
        const QStringList &ruleNames = ExprHighlighter::builtinNames();
        std::set<QString> ruleSet(ruleNames.begin(), ruleNames.end());
        // The set drops duplicates, so equal sizes mean that the rule lists no name twice.
        QCOMPARE(ruleSet.size(), std::size_t(ruleNames.size()));
        std::set<QString> expected = catalogueNames;
        expected.insert(QStringLiteral("PI"));
        QVERIFY(ruleSet == expected);
        const QStringList &ruleNamespaces = ExprHighlighter::builtinNamespaces();
        QVERIFY(std::set<QString>(ruleNamespaces.begin(), ruleNamespaces.end())
                == catalogueNamespaces);

        // Every qualified catalogue name is coloured as a builtin.
        for (const QString &qualified : catalogueQualified) {
            QTextDocument doc(qualified + QStringLiteral("(x)"));
            attach(doc);
            QVERIFY2(colourAt(doc, 0, int(qualified.size()) - 1) == Builtin, qPrintable(qualified));
        }

        // Signatures: one per catalogue builtin, argument counts within its range.
        const QStringList words = HighlighterWrapper::builtinCompletionWords();
        std::set<QString> signed_;
        for (const QString &word : words.mid(12)) {
            const Signature s = parseSignature(word);
            // insert() reports false for a name already there, so two signatures of one builtin
            // fail.
            QVERIFY2(signed_.insert(s.qualifiedName).second, qPrintable(word));
            const qsizetype dot = s.qualifiedName.indexOf(u'.');
            const auto id = zk::expr::findBuiltin(s.qualifiedName.left(dot).toStdString(),
                                                  s.qualifiedName.mid(dot + 1).toStdString());
            QVERIFY2(id, qPrintable(word));
            const zk::expr::BuiltinInfo &info = zk::expr::builtinInfo(*id);
            // The named arguments must be exactly the required ones. "..." then asks for a maximum
            // above the minimum, "name?" for one more than the minimum, and a plain list for a
            // maximum equal to it.
            QVERIFY2(std::uint32_t(s.named) == info.minArgs, qPrintable(word));
            if (s.variadic)
                QVERIFY2(info.maxArgs > info.minArgs, qPrintable(word));
            else
                QVERIFY2(info.maxArgs == info.minArgs + (s.optional ? 1u : 0u), qPrintable(word));
        }
        // Closes the other direction: a builtin without a signature leaves the sets unequal.
        QVERIFY(signed_ == catalogueQualified);
    }

    void wrapperFollowsItsProperties()
    {
        QQmlEngine engine;
        QQmlComponent component(&engine);
        component.setData(R"(
import QtQuick
import QtQuick.Controls
import Zelkor 1.0
Item {
    property alias first: first
    property alias second: second
    property alias highlighter: highlighter
    TextArea { id: first; text: "rpm + drpm" }
    TextArea { id: second; text: "rpm * 2" }
    ExprHighlighter { id: highlighter; textDocument: first.textDocument; variableNames: ["rpm"] }
}
)",
                          QUrl());
        std::unique_ptr<QObject> root(component.create());
        QVERIFY2(root, qPrintable(component.errorString()));
        auto *wrapper = root->property("highlighter").value<HighlighterWrapper *>();
        QVERIFY(wrapper);
        QTextDocument *firstDoc = wrapper->textDocument()->textDocument();
        // There is no event loop pass here: once create() returns, the colouring has to be in
        // place. The QML sets no variableColor, so the expected colour is the wrapper's default.
        QCOMPARE(colourAt(*firstDoc, 0, 0), Variable);
        QVERIFY(colourAt(*firstDoc, 0, col(*firstDoc, 0, "drpm")) != Variable);

        // Same list again: no signal and no re-colouring.
        QSignalSpy namesSpy(wrapper, &HighlighterWrapper::variableNamesChanged);
        QVERIFY(!wrapper->set_variableNames({ QStringLiteral("rpm") }));
        QCOMPARE(namesSpy.count(), 0);
        QVERIFY(wrapper->set_variableNames({ QStringLiteral("rpm"), QStringLiteral("drpm") }));
        QCOMPARE(colourAt(*firstDoc, 0, col(*firstDoc, 0, "drpm")), Variable);
        QVERIFY(wrapper->set_variableColor(QColor(Qt::red)));
        QCOMPARE(colourAt(*firstDoc, 0, 0), QColor(Qt::red));

        // Detach, then attach the other area's document: one highlighter, on the new document.
        QSignalSpy docSpy(wrapper, &HighlighterWrapper::textDocumentChanged);
        wrapper->setTextDocument(nullptr);
        QCOMPARE(docSpy.count(), 1);
        QVERIFY(!wrapper->highlighter());
        // The old highlighter has to be gone as soon as the document is detached, not on a later
        // event loop pass.
        QVERIFY(firstDoc->findChildren<ExprHighlighter *>().isEmpty());
        wrapper->setTextDocument(nullptr);
        QCOMPARE(docSpy.count(), 1);

        auto *second = root->property("second").value<QObject *>();
        auto *secondQuickDoc = second->property("textDocument").value<QQuickTextDocument *>();
        wrapper->setTextDocument(secondQuickDoc);
        QCOMPARE(docSpy.count(), 2);
        QTextDocument *secondDoc = secondQuickDoc->textDocument();
        QCOMPARE(secondDoc->findChildren<ExprHighlighter *>().size(), 1);
        QVERIFY(firstDoc->findChildren<ExprHighlighter *>().isEmpty());
        // The names and the red were set while the first document was attached; the wrapper keeps
        // them and gives them to the new highlighter.
        QCOMPARE(colourAt(*secondDoc, 0, 0), QColor(Qt::red));
        QCOMPARE(colourAt(*secondDoc, 0, col(*secondDoc, 0, "2")), Number);

        // Destroying the element leaves the colouring on its document.
        QPointer<ExprHighlighter> attached = wrapper->highlighter();
        delete wrapper;
        QVERIFY(attached);
        QCOMPARE(colourAt(*secondDoc, 0, 0), QColor(Qt::red));
    }

    void documentDestroyedFirst()
    {
        // Declared outside the block so that it outlives the engine, the component and the text
        // edit, whose end takes the document and its highlighter along.
        HighlighterWrapper wrapper;
        {
            QQuickTextDocument *quickDoc = nullptr;
            QQmlEngine engine;
            QQmlComponent component(&engine);
            component.setData("import QtQuick\nTextEdit { text: 'x' }", QUrl());
            std::unique_ptr<QObject> edit(component.create());
            QVERIFY2(edit, qPrintable(component.errorString()));
            quickDoc = edit->property("textDocument").value<QQuickTextDocument *>();
            wrapper.setTextDocument(quickDoc);
            QVERIFY(wrapper.highlighter());
        }
        QVERIFY(!wrapper.highlighter());
        // With no highlighter left, the setter still accepts the names and reports the change.
        QVERIFY(wrapper.set_variableNames({ QStringLiteral("x") }));
    }
};

QTEST_MAIN(TestExprHighlighter)
#include "tst_exprhighlighter.moc"
