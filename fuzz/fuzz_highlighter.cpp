// Expression texts (typed, or loaded from expression files) through the highlighter: the first
// line is a comma-separated list of variable names, the rest the document. Every block must end
// with the bracket depth counted independently over the whole text, and no rule may leave a
// format outside its block.
#include "exprhighlighter.h"

#include <QGuiApplication>
#include <QString>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    new QGuiApplication(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString input = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const qsizetype newline = input.indexOf(u'\n');
    const QString names = newline < 0 ? QString() : input.left(newline);
    const QString text = newline < 0 ? input : input.mid(newline + 1);

    QTextDocument doc(text);
    auto *highlighter = new ExprHighlighter(&doc);
    highlighter->setVariableNames(names.split(u',', Qt::SkipEmptyParts), QColor(Qt::yellow));

    int depth = 0;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        for (const QChar c : block.text()) {
            if (c == u'(' || c == u'[' || c == u'{')
                ++depth;
            else if (c == u')' || c == u']' || c == u'}')
                depth = depth > 0 ? depth - 1 : 0;
        }
        if (block.userState() != depth)
            std::abort();
        const int length = int(block.text().size());
        for (const QTextLayout::FormatRange &range : block.layout()->formats()) {
            if (range.start < 0 || range.length <= 0 || range.start + range.length > length)
                std::abort();
        }
    }
    return 0;
}
