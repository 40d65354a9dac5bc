#pragma once

#include <QLocale>
#include <QString>
#include <QTranslator>

class QCoreApplication;

// The two interface catalogues: "common" of the shared component library and the product's
// own. Both translators stay installed on the application from construction to destruction,
// the product one last so that it wins over the common one for the same text. Catalogues are
// "<base>_<locale>.qm" files in the shipped "i18n" folder (shippedfiles.h).
class UiTranslator
{
public:
    UiTranslator(QCoreApplication *application, const QString &productName);
    ~UiTranslator();
    UiTranslator(const UiTranslator &) = delete;
    UiTranslator &operator=(const UiTranslator &) = delete;

    // True when both catalogues loaded. Whatever did not load is shown in the source language;
    // the log tells which failed. Callers retranslate their QML engines afterwards.
    bool load(const QLocale &locale);

    // Where the catalogues are looked for: "i18n" beside the executable (the build tree), else in
    // the installed data folder.
    static QString catalogueFolder();

    const QTranslator &commonTranslator() const { return m_commonTranslator; }
    const QTranslator &productTranslator() const { return m_productTranslator; }

private:
    QString m_productName;
    QTranslator m_commonTranslator;
    QTranslator m_productTranslator;
};
