#include "exprhighlighter.h"

#include <QTextDocument>
#include <algorithm>

#define PCRE2_CODE_UNIT_WIDTH 16
#include <pcre2.h>

// A rule's pattern matched through PCRE2 itself. QRegularExpression is PCRE2 too, but every match
// it hands out allocates a match context, a match buffer and a shared match record, which costs
// several times the match itself on lines this short. The pattern is compiled the way
// QRegularExpression compiles it (UTF mode, plus the rules' pattern options: none) and matched the
// way its global matching walks a text, so the spans are the same.
class ExprPatternMatcher
{
public:
    explicit ExprPatternMatcher(const QString &pattern)
    {
        int error = 0;
        PCRE2_SIZE errorOffset = 0;
        m_code
            = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.utf16()),
                            PCRE2_SIZE(pattern.size()), PCRE2_UTF, &error, &errorOffset, nullptr);
        if (!m_code)
            return;
        pcre2_jit_compile(m_code, PCRE2_JIT_COMPLETE);
        m_matchData = pcre2_match_data_create_from_pattern(m_code, nullptr);
    }
    ~ExprPatternMatcher()
    {
        pcre2_match_data_free(m_matchData);
        pcre2_code_free(m_code);
    }
    ExprPatternMatcher(const ExprPatternMatcher &) = delete;
    ExprPatternMatcher &operator=(const ExprPatternMatcher &) = delete;

    bool isValid() const { return m_matchData != nullptr; }

    // Calls mark(start, end) for every match from left to right. False where this walk cannot
    // stand for QRegularExpression's: an empty match (its iteration retries after those in a way
    // not repeated here) or a match that ran out of JIT stack (it retries with a larger stack);
    // the caller then matches the block through QRegularExpression.
    template<typename Mark> bool forEachMatch(const QString &text, Mark &&mark)
    {
        const auto subject = reinterpret_cast<PCRE2_SPTR>(text.utf16());
        const auto length = PCRE2_SIZE(text.size());
        // The first match checks the text for valid UTF-16 (a text that fails matches nothing);
        // the ones after it skip the check, as QRegularExpression's iteration does.
        uint32_t options = 0;
        PCRE2_SIZE offset = 0;
        while (offset <= length) {
            const int result
                = pcre2_match(m_code, subject, length, offset, options, m_matchData, nullptr);
            if (result == PCRE2_ERROR_JIT_STACKLIMIT)
                return false;
            if (result < 0)
                return true;
            const PCRE2_SIZE *const ovector = pcre2_get_ovector_pointer(m_matchData);
            if (ovector[1] <= ovector[0])
                return false;
            mark(qsizetype(ovector[0]), qsizetype(ovector[1]));
            offset = ovector[1];
            options = PCRE2_NO_UTF_CHECK;
        }
        return true;
    }

private:
    pcre2_code *m_code = nullptr;
    pcre2_match_data *m_matchData = nullptr;
};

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
        m_ruleMatchers.push_back(std::make_unique<ExprPatternMatcher>(r.pattern.pattern()));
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

ExprHighlighter::~ExprHighlighter() = default;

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
    m_variableMatcher = std::make_unique<ExprPatternMatcher>(m_variablePattern.pattern());
    m_variableFormat = QTextCharFormat();
    m_variableFormat.setForeground(color);
    m_variableFormat.setFontWeight(QFont::Bold);
    m_formats[m_variableFormatIndex] = m_variableFormat;
    m_variableRuleActive = true;
    rehighlight();
}

void ExprHighlighter::markMatches(const QRegularExpression &pattern, ExprPatternMatcher *matcher,
                                  const QString &text, quint8 format)
{
    quint8 *const marks = m_marks.data();
    const auto mark = [marks, format](qsizetype start, qsizetype end) {
        std::fill(marks + start, marks + end, format);
    };
    // A walk given up half-way is repeated whole: the spans it marked are marked again alike.
    if (matcher && matcher->isValid() && matcher->forEachMatch(text, mark))
        return;
    QRegularExpressionMatchIterator it = pattern.globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        mark(match.capturedStart(), match.capturedEnd());
    }
}

void ExprHighlighter::highlightBlock(const QString &text)
{
    setCurrentBlockState(0);
    int depth = qMax(previousBlockState(), 0);

    const qsizetype length = text.size();
    m_marks.assign(size_t(length), 0);

    for (qsizetype r = 0; r < m_rules.size(); ++r)
        markMatches(m_rules.at(r).pattern, m_ruleMatchers[size_t(r)].get(), text,
                    m_ruleFormats.at(r));
    // After the comment rule on purpose: a variable named in a comment keeps its colour.
    if (m_variableRuleActive)
        markMatches(m_variablePattern, m_variableMatcher.get(), text, m_variableFormatIndex);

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
