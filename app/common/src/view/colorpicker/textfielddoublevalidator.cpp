/*
 * Judges a number as it is typed and repairs it on fixup.
 */
#include "textfielddoublevalidator.h"

#include <QLocale>
#include <algorithm>

TextFieldDoubleValidator::TextFieldDoubleValidator(QObject *parent)
    : QDoubleValidator(parent)
{
}

QValidator::State TextFieldDoubleValidator::validate(QString &text, int &) const
{
    if (text.isEmpty() || text == QLatin1String("-"))
        return Intermediate;
    const QString separator = locale().decimalPoint();
    if (!separator.isEmpty()) {
        // With "." as separator and two decimals allowed, "1.234" has 5 - 1 - 1 = 3 and is
        // refused.
        const qsizetype at = text.indexOf(separator.back());
        if (at >= 0 && text.size() - at - 1 > decimals())
            return Invalid;
    }
    bool ok = false;
    const double value = QLocale::c().toDouble(text, &ok);
    if (!ok)
        return Invalid;
    // Out of range is not Invalid: with a bottom of 10, "1" must pass on the way to "15".
    return value >= bottom() && value <= top() ? Acceptable : Intermediate;
}

void TextFieldDoubleValidator::fixup(QString &text) const
{
    bool ok = false;
    const double value = QLocale::c().toDouble(text, &ok);
    if (!ok)
        return;
    // std::clamp needs ordered bounds, hence the max() when top lies below bottom.
    text = QString::number(std::clamp(value, bottom(), std::max(bottom(), top())), 'f',
                           std::clamp(decimals(), 0, 16));
}
