// Re-colouring a 500-line maths document after a change of the variable names (what the editor
// does when an input is renamed or added), beside the limit: the same nine patterns' global
// matches through QRegularExpression over the same lines with nothing around them. The difference
// is what the highlighter costs around its rules (the bracket walk, the formats it sets, the
// framework's change list and the document's layouts) less what it saves by matching through PCRE2
// with reused match buffers instead of one QRegularExpressionMatch per match.
#include "exprhighlighter.h"

#include <QGuiApplication>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextDocument>
#include <benchmark/benchmark.h>

namespace {

constexpr int Lines = 500;

const QStringList Variables { QStringLiteral("rpm"), QStringLiteral("drpm"),
                              QStringLiteral("throttle"), QStringLiteral("speed"),
                              QStringLiteral("gear") };

QString documentText()
{
    static const char *const lines[] = {
        "let slip = util.SafeDiv(speed - wheelSpeed, speed, 0) // slip ratio (0..1)",
        "let boost = filter.LowPass(manifold - 1.013e0, 4.5)",
        "math.Clamp((rpm * 0.001 + drpm * timeDelta) / (gear + 1), 0, 0x3FF)",
        "throttle > 95 and not calc.Rising(gear != previousResult) ? 1 : 0b0",
        "gen.Sine(2, [math.Abs(speed)], {throttle / 100})",
    };
    QStringList text;
    text.reserve(Lines);
    for (int i = 0; i < Lines; ++i)
        text << QString::fromLatin1(lines[i % 5]);
    return text.join(u'\n');
}

// The nine patterns exactly as the highlighter builds them.
QList<QRegularExpression> barePatterns()
{
    QStringList escaped;
    for (const QString &name : Variables)
        escaped << QRegularExpression::escape(name);
    const QStringList texts {
        QStringLiteral("\\b(let|and|or|not|true|false)\\b"),
        QStringLiteral("\\b(timeDelta|previousResult|totalTime|PI|E)\\b"),
        QStringLiteral("\\b(") + ExprHighlighter::builtinNamespaces().join(u'|')
            + QStringLiteral(")\\.(") + ExprHighlighter::builtinNames().join(u'|')
            + QStringLiteral(")\\b"),
        QStringLiteral("\\b\\d*\\.?\\d+([eE][+-]?\\d+)?\\b"),
        QStringLiteral("\\b0[xX][0-9a-fA-F]+\\b"),
        QStringLiteral("\\b0[bB][01]+\\b"),
        QStringLiteral("[+\\-*/%^=<>!?:&|]+"),
        QStringLiteral("//[^\\n]*"),
        QStringLiteral("\\b(") + escaped.join(u'|') + QStringLiteral(")\\b"),
    };
    QList<QRegularExpression> patterns;
    for (const QString &t : texts) {
        patterns << QRegularExpression(t);
        patterns.last().optimize();
    }
    return patterns;
}

void BM_RecolourDocument(benchmark::State &state)
{
    QTextDocument doc(documentText());
    auto *highlighter = new ExprHighlighter(&doc);
    const QColor colour(0xE5, 0xC0, 0x7B);
    for (auto _ : state)
        highlighter->setVariableNames(Variables, colour);
    benchmark::DoNotOptimize(doc.lastBlock().layout()->formats().size());
    state.SetItemsProcessed(state.iterations() * Lines);
}

void BM_BarePatternMatches(benchmark::State &state)
{
    const QStringList lines = documentText().split(u'\n');
    const QList<QRegularExpression> patterns = barePatterns();
    qsizetype matched = 0;
    for (auto _ : state) {
        matched = 0;
        for (const QString &line : lines) {
            for (const QRegularExpression &pattern : patterns) {
                auto it = pattern.globalMatch(line);
                while (it.hasNext())
                    matched += it.next().capturedLength();
            }
        }
        benchmark::DoNotOptimize(matched);
    }
    state.counters["matched"] = double(matched);
    state.SetItemsProcessed(state.iterations() * Lines);
}

// One character typed in the middle that leaves the bracket depth alone: the framework re-colours
// that line only.
void BM_TypeOneCharacter(benchmark::State &state)
{
    QTextDocument doc(documentText());
    // Edits reach the highlighter only through a layout, as in a text area.
    doc.documentLayout();
    auto *highlighter = new ExprHighlighter(&doc);
    highlighter->setVariableNames(Variables, QColor(0xE5, 0xC0, 0x7B));
    QTextCursor cursor(doc.findBlockByNumber(Lines / 2));
    cursor.movePosition(QTextCursor::EndOfBlock);
    for (auto _ : state) {
        cursor.insertText(QStringLiteral("1"));
        cursor.deletePreviousChar();
    }
}

// The same edit with no highlighter: what the document and its layout cost alone.
void BM_TypeOneCharacterBare(benchmark::State &state)
{
    QTextDocument doc(documentText());
    doc.documentLayout();
    QTextCursor cursor(doc.findBlockByNumber(Lines / 2));
    cursor.movePosition(QTextCursor::EndOfBlock);
    for (auto _ : state) {
        cursor.insertText(QStringLiteral("1"));
        cursor.deletePreviousChar();
    }
}

} // namespace

BENCHMARK(BM_RecolourDocument)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BarePatternMatches)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TypeOneCharacter)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TypeOneCharacterBare)->Unit(benchmark::kMicrosecond);

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
