#pragma once

#include <QColor>
#include <QList>
#include <QRegularExpression>
#include <QStringList>
#include <QSyntaxHighlighter>
#include <QTextCharFormat>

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
    QList<HighlightingRule> m_rules;
    QRegularExpression m_variablePattern;
    QTextCharFormat m_variableFormat;
    bool m_variableRuleActive = false;
    QList<QColor> m_bracketColors;
};
