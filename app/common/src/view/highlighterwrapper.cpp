/*
 * Keeps one ExprHighlighter attached to the current text document and builds the list of
 * completion words. Names and colour live in this object's properties, and
 * updateVariableHighlighting() copies them into the highlighter whenever either changes or a new
 * highlighter is made. That lets the properties and the document be set in any order. The
 * completion list is filled once in the constructor and does not depend on the document.
 */
#include "highlighterwrapper.h"

#include "exprhighlighter.h"

#include <QQuickTextDocument>

namespace {

// Appends one call as it would be typed, so "math.Atan2" with "y, x" becomes "math.Atan2(y, x)".
// The argument text is not parsed, and both strings are read as Latin-1.
void addSignature(QStringList &words, const char *qualifiedName, const char *arguments)
{
    // The two-argument arg() replaces both markers in one pass, so a percent sign in the name
    // could not disturb the arguments.
    words.append(QStringLiteral("%1(%2)").arg(QLatin1StringView(qualifiedName),
                                              QLatin1StringView(arguments)));
}

} // namespace

QStringList HighlighterWrapper::builtinCompletionWords()
{
    // These twelve words carry no parentheses because they are not calls. The constant is listed
    // both as PI and as math.PI, so either spelling is offered.
    QStringList words { QStringLiteral("let"),       QStringLiteral("and"),
                        QStringLiteral("or"),        QStringLiteral("not"),
                        QStringLiteral("true"),      QStringLiteral("false"),
                        QStringLiteral("timeDelta"), QStringLiteral("previousResult"),
                        QStringLiteral("totalTime"), QStringLiteral("PI"),
                        QStringLiteral("E"),         QStringLiteral("math.PI") };
    // Room for the 12 words above and one slot for each of the 75 addSignature() calls below, 87
    // in all. Adding a builtin means raising this number and the count in the header; a stale
    // number here costs only another allocation.
    words.reserve(words.size() + 75);
    addSignature(words, "math.Sin", "x");
    addSignature(words, "math.Cos", "x");
    addSignature(words, "math.Tan", "x");
    addSignature(words, "math.Asin", "x");
    addSignature(words, "math.Acos", "x");
    addSignature(words, "math.Atan", "x");
    // Here y comes before x, the reverse of math.Hypot on the next line.
    addSignature(words, "math.Atan2", "y, x");
    addSignature(words, "math.Hypot", "x, y");
    addSignature(words, "math.Exp", "x");
    addSignature(words, "math.Abs", "x");
    addSignature(words, "math.Log", "x");
    addSignature(words, "math.Log10", "x");
    addSignature(words, "math.Sqrt", "x");
    addSignature(words, "math.Min", "a, b");
    addSignature(words, "math.Max", "a, b");
    addSignature(words, "math.Clamp", "x, lo, hi");
    addSignature(words, "math.Pow", "base, exp");
    addSignature(words, "math.Pow10", "x");
    addSignature(words, "math.Round", "x");
    addSignature(words, "math.Floor", "x");
    addSignature(words, "math.Ceil", "x");
    addSignature(words, "math.Trunc", "x");
    addSignature(words, "math.Sign", "x");
    addSignature(words, "math.Mod", "x, y");
    addSignature(words, "math.Deg2Rad", "deg");
    addSignature(words, "math.Rad2Deg", "rad");
    addSignature(words, "math.Blend", "t, a, b");
    addSignature(words, "math.Lerp", "t, a, b");
    addSignature(words, "math.Sq", "x");
    addSignature(words, "math.IsNaN", "x");
    addSignature(words, "math.IsInf", "x");
    addSignature(words, "filter.Exponential", "value, alpha");
    addSignature(words, "filter.MovingAverage", "value, n");
    addSignature(words, "filter.Median", "value, n");
    addSignature(words, "filter.RateOfChange", "value, maxPositive, maxNegative");
    addSignature(words, "filter.Schmitt", "value, lowThreshold, highThreshold");
    // The off delay is listed before the on delay, in step with the low threshold standing before
    // the high one.
    addSignature(words, "filter.DelayedSchmitt",
                 "value, lowThreshold, highThreshold, offDelay, onDelay");
    addSignature(words, "filter.LowPass", "value, cutoffHz");
    addSignature(words, "filter.Deadband", "value, width");
    addSignature(words, "filter.Ramp", "value, maxRate");
    addSignature(words, "filter.PeakHold", "value, decayRate");
    addSignature(words, "filter.Previous", "value");
    addSignature(words, "filter.HoldWhile", "valid, value");
    addSignature(words, "filter.ExponentialTau", "value, tauSeconds");
    addSignature(words, "filter.WindowMin", "value, n");
    addSignature(words, "filter.WindowMax", "value, n");
    addSignature(words, "calc.Integrate", "value, dt, resetValue, enable");
    // The two limits sit between resetValue and enable, so enable is the fourth argument of
    // calc.Integrate but the sixth here.
    addSignature(words, "calc.IntegrateClamped", "value, dt, resetValue, min, max, enable");
    addSignature(words, "calc.Differentiate", "value");
    addSignature(words, "calc.Timer", "run, reset");
    addSignature(words, "calc.Latch", "value, set, reset");
    addSignature(words, "calc.Rising", "condition");
    addSignature(words, "calc.Falling", "condition");
    addSignature(words, "calc.EdgeCount", "condition, reset");
    addSignature(words, "util.IfNaN", "value, fallback");
    addSignature(words, "util.IfInf", "value, fallback");
    addSignature(words, "util.SafeDiv", "numerator, denominator, fallback");
    addSignature(words, "util.Scale", "value, inMin, inMax, outMin, outMax");
    addSignature(words, "util.Within", "value, lo, hi");
    // The dots are stored as part of the word, here and in util.Piecewise; nothing in this
    // function expands them.
    addSignature(words, "util.Coalesce", "a, b, ...");
    addSignature(words, "util.PercentError", "measured, target");
    addSignature(words, "util.Piecewise", "x, x0, y0, x1, y1, ...");
    addSignature(words, "util.DistanceDelta", "speedMps");
    addSignature(words, "util.KphToMps", "kph");
    addSignature(words, "util.MpsToKph", "mps");
    addSignature(words, "gen.Sine", "frequencyHz, amplitude, offset");
    addSignature(words, "gen.Cosine", "frequencyHz, amplitude, offset");
    // The question mark after duty is likewise plain text and ends up in the completion word.
    addSignature(words, "gen.Square", "frequencyHz, amplitude, offset, duty?");
    addSignature(words, "gen.Triangle", "frequencyHz, amplitude, offset");
    addSignature(words, "gen.Sawtooth", "frequencyHz, amplitude, offset");
    addSignature(words, "gen.Step", "timeSeconds, valueBefore, valueAfter");
    addSignature(words, "gen.Pulse", "periodSeconds, amplitude, offset, pulseWidthSeconds");
    addSignature(words, "gen.Ramp", "slope, min, max");
    addSignature(words, "gen.Noise", "amplitude, offset, seed");
    addSignature(words, "gen.Chirp", "startHz, endHz, durationSeconds, amplitude");
    return words;
}

// The default colour is written straight to the member, before the connections exist, so it raises
// no change signal. It reaches a highlighter when setTextDocument() creates one.
HighlighterWrapper::HighlighterWrapper(QObject *parent)
    : QObject(parent)
    , m_variableColor(0xE5, 0xC0, 0x7B)
{
    set_completionWords(builtinCompletionWords());
    connect(this, &HighlighterWrapper::variableNamesChanged, this,
            &HighlighterWrapper::updateVariableHighlighting);
    connect(this, &HighlighterWrapper::variableColorChanged, this,
            &HighlighterWrapper::updateVariableHighlighting);
}

// Replaces the highlighter along with the document. Null is allowed and simply detaches; setting
// the same document again does nothing and emits nothing.
void HighlighterWrapper::setTextDocument(QQuickTextDocument *document)
{
    if (m_textDocument == document)
        return;
    m_textDocument = document;
    // The old highlighter has to go before a new one is made, as it would otherwise stay on the
    // old document and go on colouring it. Deleting null is harmless, which covers the first call
    // and a highlighter already destroyed with its document.
    delete m_highlighter.data();
    m_highlighter.clear();
    // A QQuickTextDocument may have no QTextDocument behind it. Then no highlighter is made, yet
    // the property change is still announced below.
    if (document && document->textDocument()) {
        // The document becomes the highlighter's parent and owns it; the guarded pointer here
        // turns null when the document deletes it.
        m_highlighter = new ExprHighlighter(document->textDocument());
        // A new highlighter knows none of the names set so far, so they are handed over before the
        // text already in the document is coloured.
        updateVariableHighlighting();
        m_highlighter->rehighlight();
    }
    Q_EMIT textDocumentChanged();
}

void HighlighterWrapper::updateVariableHighlighting()
{
    // Without a highlighter the change is not lost: names and colour stay in the properties and
    // are applied on the next attachment.
    if (m_highlighter)
        m_highlighter->setVariableNames(m_variableNames, m_variableColor);
}
