#include "exprhighlighter.h"

#include <QTextDocument>
#include <algorithm>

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

    m_formats.append(QTextCharFormat());
    for (const HighlightingRule &r : std::as_const(m_rules)) {
        qsizetype index = m_formats.indexOf(r.format);
        if (index < 0) {
            index = m_formats.size();
            m_formats.append(r.format);
        }
        m_ruleFormats.append(quint8(index));
    }
    m_variableFormatIndex = quint8(m_formats.size());
    m_formats.append(m_variableFormat);
    m_firstBracketFormat = quint8(m_formats.size());
    for (const QColor &colour : std::as_const(m_bracketColors)) {
        QTextCharFormat format;
        format.setForeground(colour);
        m_formats.append(format);
    }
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
    m_formats[m_variableFormatIndex] = m_variableFormat;
    m_variableRuleActive = true;
    rehighlight();
}

void ExprHighlighter::markMatches(const QRegularExpression &pattern, const QString &text,
                                  quint8 format)
{
    quint8 *const marks = m_marks.data();
    QRegularExpressionMatchIterator it = pattern.globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        const qsizetype start = match.capturedStart();
        std::fill(marks + start, marks + match.capturedEnd(), format);
    }
}

void ExprHighlighter::highlightBlock(const QString &text)
{
    setCurrentBlockState(0);
    int depth = qMax(previousBlockState(), 0);

    const qsizetype length = text.size();
    m_marks.assign(size_t(length), 0);

    for (qsizetype r = 0; r < m_rules.size(); ++r)
        markMatches(m_rules.at(r).pattern, text, m_ruleFormats.at(r));
    // After the comment rule on purpose: a variable named in a comment keeps its colour.
    if (m_variableRuleActive)
        markMatches(m_variablePattern, text, m_variableFormatIndex);

    // Round, square and curly brackets share one depth; they are not paired by kind.
    const int paletteSize = int(m_bracketColors.size());
    const QChar *const chars = text.constData();
    quint8 *const marks = m_marks.data();
    for (qsizetype i = 0; i < length; ++i) {
        const char16_t c = chars[i].unicode();
        if (c == u'(' || c == u'[' || c == u'{') {
            marks[i] = quint8(m_firstBracketFormat + depth % paletteSize);
            ++depth;
        } else if (c == u')' || c == u']' || c == u'}') {
            depth = qMax(depth - 1, 0);
            marks[i] = quint8(m_firstBracketFormat + depth % paletteSize);
        }
    }

    for (qsizetype i = 0; i < length;) {
        const quint8 format = marks[i];
        qsizetype end = i + 1;
        while (end < length && marks[end] == format)
            ++end;
        if (format != 0)
            setFormat(int(i), int(end - i), m_formats.at(format));
        i = end;
    }
    setCurrentBlockState(depth);
}
