#pragma once

#include <QColor>
#include <QList>
#include <QRegularExpression>
#include <QStringList>
#include <QSyntaxHighlighter>
#include <QTextCharFormat>
#include <memory>
#include <vector>

class ExprPatternMatcher;

struct HighlightingRule
{
    QRegularExpression pattern;
    QTextCharFormat format;
};

// Colours maths expressions block by block: keywords, special names, builtin calls, numbers,
// operators, comments, the expression's own variables and brackets by nesting depth. It only
// colours; checking the expression is the compiler's job. The block state carries the bracket depth
// at the end of a line, so an edit that changes the depth makes the framework re-colour the lines
// after it, and one that does not stays within its own line.
class ExprHighlighter : public QSyntaxHighlighter
{
    Q_OBJECT

public:
    // The document becomes the highlighter's parent.
    explicit ExprHighlighter(QTextDocument *document);
    ~ExprHighlighter() override;

    // Replaces the variable rule (whole-word, names matched literally) and re-colours the document.
    void setVariableNames(const QStringList &names, const QColor &color);

    // The builtin names of the builtin-call rule, in pattern order: every catalogue name once
    // (Ramp stands for both filter.Ramp and gen.Ramp) and PI.
    static const QStringList &builtinNames();
    // The builtin namespaces of the builtin-call rule.
    static const QStringList &builtinNamespaces();
    // The colours that brackets take by nesting depth, wrapping after the last.
    static const QList<QColor> &bracketPalette();

protected:
    void highlightBlock(const QString &text) override;

private:
    void markMatches(const QRegularExpression &pattern, ExprPatternMatcher *matcher,
                     const QString &text, quint8 format);

    QList<HighlightingRule> m_rules;
    QRegularExpression m_variablePattern;
    QTextCharFormat m_variableFormat;
    bool m_variableRuleActive = false;
    QList<QColor> m_bracketColors;

    // A block is coloured in two steps: the rules and the bracket walk write an index into this
    // table per character, then every run of equal indexes is set with one setFormat call. The
    // framework copies one format per character set and compares neighbours back into ranges, so
    // a character that several rules cover, or a run split into many calls, costs it again and
    // again. Index 0 is the empty format (left unset); rules with equal formats share an index.
    QList<QTextCharFormat> m_formats;
    QList<quint8> m_ruleFormats; // index into m_formats per fixed rule
    quint8 m_variableFormatIndex = 0;
    quint8 m_firstBracketFormat = 0; // the palette's formats follow in order
    std::vector<quint8> m_marks; // per character of the block being coloured; reused

    // The rules' patterns compiled once more for matching through PCRE2 directly, with one match
    // buffer each that every block reuses.
    std::vector<std::unique_ptr<ExprPatternMatcher>> m_ruleMatchers;
    std::unique_ptr<ExprPatternMatcher> m_variableMatcher;
};
