#pragma once

#include "exprhighlighter.h"
#include "property.h"

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QQuickTextDocument>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

// The QML element "ExprHighlighter": attaches an ExprHighlighter to a text area's document, keeps
// its variable rule in step with variableNames and variableColor, and publishes the fixed list of
// completion words (keywords, special names and one call signature per builtin).
//
// The highlighter belongs to the document, not to this element: destroying the element leaves the
// colouring in place, and a document that goes away takes its highlighter with it.
class HighlighterWrapper : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(ExprHighlighter)
    ZK_PROPERTY(QStringList, variableNames)
    ZK_PROPERTY(QColor, variableColor)
    ZK_READONLY_PROPERTY(QStringList, completionWords)
    Q_PROPERTY(QQuickTextDocument *textDocument READ textDocument WRITE setTextDocument NOTIFY
                   textDocumentChanged)

public:
    explicit HighlighterWrapper(QObject *parent = nullptr);

    QQuickTextDocument *textDocument() const { return m_textDocument; }
    void setTextDocument(QQuickTextDocument *document);

    // The attached highlighter, or null when there is none or its document destroyed it.
    ExprHighlighter *highlighter() const { return m_highlighter; }

    // Keywords, special names (with math.PI) and the 75 builtin signatures, in that order.
    static QStringList builtinCompletionWords();

Q_SIGNALS:
    void textDocumentChanged();

private Q_SLOTS:
    void updateVariableHighlighting();

private:
    QPointer<QQuickTextDocument> m_textDocument;
    QPointer<ExprHighlighter> m_highlighter;
};
