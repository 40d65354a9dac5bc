#include "exprhighlighter.h"

#include <QTextDocument>

namespace {

QTextCharFormat colourFormat(const char *colour, bool bold = false, bool italic = false)
{
    QTextCharFormat format;
    format.setForeground(QColor(QLatin1StringView(colour)));
    if (bold)
        format.setFontWeight(QFont::Bold);
    if (italic)
        format.setFontItalic(true);
    return format;
}

HighlightingRule rule(const QString &pattern, const QTextCharFormat &format)
{
    HighlightingRule r { QRegularExpression(pattern), format };
    // Compiled once per element; every block of every re-colouring runs these patterns.
    r.pattern.optimize();
    return r;
}

} // namespace

const QStringList &ExprHighlighter::builtinNames()
{
    static const QStringList names {
        QStringLiteral("Sin"),
        QStringLiteral("Cos"),
        QStringLiteral("Tan"),
        QStringLiteral("Asin"),
        QStringLiteral("Acos"),
        QStringLiteral("Atan"),
        QStringLiteral("Atan2"),
        QStringLiteral("Hypot"),
        QStringLiteral("Exp"),
        QStringLiteral("Abs"),
        QStringLiteral("Log"),
        QStringLiteral("Log10"),
        QStringLiteral("Sqrt"),
        QStringLiteral("Min"),
        QStringLiteral("Max"),
        QStringLiteral("Clamp"),
        QStringLiteral("Pow"),
        QStringLiteral("Pow10"),
        QStringLiteral("Round"),
        QStringLiteral("Floor"),
        QStringLiteral("Ceil"),
        QStringLiteral("Trunc"),
        QStringLiteral("Sign"),
        QStringLiteral("Mod"),
        QStringLiteral("Deg2Rad"),
        QStringLiteral("Rad2Deg"),
        QStringLiteral("Blend"),
        QStringLiteral("Lerp"),
        QStringLiteral("Sq"),
        QStringLiteral("IsNaN"),
        QStringLiteral("IsInf"),
        QStringLiteral("PI"),
        QStringLiteral("Exponential"),
        QStringLiteral("MovingAverage"),
        QStringLiteral("Median"),
        QStringLiteral("RateOfChange"),
        QStringLiteral("Schmitt"),
        QStringLiteral("DelayedSchmitt"),
        QStringLiteral("LowPass"),
        QStringLiteral("Deadband"),
        QStringLiteral("Ramp"),
        QStringLiteral("PeakHold"),
        QStringLiteral("Previous"),
        QStringLiteral("HoldWhile"),
        QStringLiteral("ExponentialTau"),
        QStringLiteral("WindowMin"),
        QStringLiteral("WindowMax"),
        QStringLiteral("Integrate"),
        QStringLiteral("IntegrateClamped"),
        QStringLiteral("Differentiate"),
        QStringLiteral("Timer"),
        QStringLiteral("Latch"),
        QStringLiteral("Rising"),
        QStringLiteral("Falling"),
        QStringLiteral("EdgeCount"),
        QStringLiteral("IfNaN"),
        QStringLiteral("SafeDiv"),
        QStringLiteral("Scale"),
        QStringLiteral("Within"),
        QStringLiteral("KphToMps"),
        QStringLiteral("MpsToKph"),
        QStringLiteral("Coalesce"),
        QStringLiteral("IfInf"),
        QStringLiteral("PercentError"),
        QStringLiteral("Piecewise"),
        QStringLiteral("DistanceDelta"),
        QStringLiteral("Sine"),
        QStringLiteral("Cosine"),
        QStringLiteral("Square"),
        QStringLiteral("Triangle"),
        QStringLiteral("Sawtooth"),
        QStringLiteral("Step"),
        QStringLiteral("Pulse"),
        QStringLiteral("Noise"),
        QStringLiteral("Chirp"),
    };
    return names;
}

const QStringList &ExprHighlighter::builtinNamespaces()
{
    static const QStringList namespaces { QStringLiteral("math"), QStringLiteral("filter"),
                                          QStringLiteral("calc"), QStringLiteral("util"),
                                          QStringLiteral("gen") };
    return namespaces;
}

const QList<QColor> &ExprHighlighter::bracketPalette()
{
    static const QList<QColor> palette { QColor(0xFF, 0x79, 0xC6), QColor(0xBD, 0x93, 0xF9),
                                         QColor(0x8B, 0xE9, 0xFD), QColor(0xFF, 0xB8, 0x6C),
                                         QColor(0x50, 0xFA, 0x7B), QColor(0xFF, 0x55, 0x55) };
    return palette;
}

ExprHighlighter::ExprHighlighter(QTextDocument *document)
    : QSyntaxHighlighter(document)
    , m_bracketColors(bracketPalette())
{
    const QTextCharFormat keyword = colourFormat("#BB9AF7", true);
    const QTextCharFormat builtin = colourFormat("#7AA2F7", true);
    const QTextCharFormat special = colourFormat("#4EC9B0");
    const QTextCharFormat number = colourFormat("#FF9E64");
    const QTextCharFormat op = colourFormat("#56B6C2");
    const QTextCharFormat comment = colourFormat("#565F89", false, true);

    // Any namespace combines with any name: a call the catalogue lacks under that namespace is
    // coloured too, and the compiler reports it.
    const QString builtinPattern = QStringLiteral("\\b(") + builtinNamespaces().join(u'|')
        + QStringLiteral(")\\.(") + builtinNames().join(u'|') + QStringLiteral(")\\b");

    m_rules = {
        rule(QStringLiteral("\\b(let|and|or|not|true|false)\\b"), keyword),
        rule(QStringLiteral("\\b(timeDelta|previousResult|totalTime|PI|E)\\b"), special),
        rule(builtinPattern, builtin),
        rule(QStringLiteral("\\b\\d*\\.?\\d+([eE][+-]?\\d+)?\\b"), number),
        rule(QStringLiteral("\\b0[xX][0-9a-fA-F]+\\b"), number),
        rule(QStringLiteral("\\b0[bB][01]+\\b"), number),
        rule(QStringLiteral("[+\\-*/%^=<>!?:&|]+"), op),
        rule(QStringLiteral("//[^\\n]*"), comment),
    };
}

void ExprHighlighter::setVariableNames(const QStringList &names, const QColor &color)
{
    m_variableRuleActive = false;
    if (names.isEmpty()) {
        rehighlight();
        return;
    }
    QStringList escaped;
    escaped.reserve(names.size());
    for (const QString &name : names)
        escaped.append(QRegularExpression::escape(name));
    m_variablePattern
        = QRegularExpression(QStringLiteral("\\b(") + escaped.join(u'|') + QStringLiteral(")\\b"));
    m_variablePattern.optimize();
    m_variableFormat = QTextCharFormat();
    m_variableFormat.setForeground(color);
    m_variableFormat.setFontWeight(QFont::Bold);
    m_variableRuleActive = true;
    rehighlight();
}

void ExprHighlighter::highlightBlock(const QString &text)
{
    setCurrentBlockState(0);
    int depth = qMax(previousBlockState(), 0);

    const auto apply = [&](const QRegularExpression &pattern, const QTextCharFormat &format) {
        auto it = pattern.globalMatch(text);
        while (it.hasNext()) {
            const QRegularExpressionMatch match = it.next();
            setFormat(int(match.capturedStart()), int(match.capturedLength()), format);
        }
    };
    for (const HighlightingRule &r : std::as_const(m_rules))
        apply(r.pattern, r.format);
    // After the comment rule on purpose: a variable named in a comment keeps its colour.
    if (m_variableRuleActive)
        apply(m_variablePattern, m_variableFormat);

    // Round, square and curly brackets share one depth; they are not paired by kind.
    const qsizetype paletteSize = m_bracketColors.size();
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'(' || c == u'[' || c == u'{') {
            setFormat(int(i), 1, m_bracketColors.at(depth % paletteSize));
            ++depth;
        } else if (c == u')' || c == u']' || c == u'}') {
            depth = qMax(depth - 1, 0);
            setFormat(int(i), 1, m_bracketColors.at(depth % paletteSize));
        }
    }
    setCurrentBlockState(depth);
}
