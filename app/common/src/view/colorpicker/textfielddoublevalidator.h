#pragma once

#include <QDoubleValidator>

// A number field's validator that reads numbers in the C format whatever the locale, refuses more
// decimals than allowed, and clamps on fixup.
class TextFieldDoubleValidator : public QDoubleValidator
{
    Q_OBJECT

public:
    explicit TextFieldDoubleValidator(QObject *parent = nullptr);

    State validate(QString &text, int &position) const override;
    void fixup(QString &text) const override;
};
