#include "uitranslator.h"

#include "shippedfiles.h"

#include <QCoreApplication>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcTranslation, "zelkor.translation")

// The translators are process-wide in Qt; the application is taken so that no translator can be
// installed before the application object exists.
UiTranslator::UiTranslator(QCoreApplication *, const QString &productName)
    : m_productName(productName)
{
    QCoreApplication::installTranslator(&m_commonTranslator);
    QCoreApplication::installTranslator(&m_productTranslator);
}

UiTranslator::~UiTranslator()
{
    QCoreApplication::removeTranslator(&m_productTranslator);
    QCoreApplication::removeTranslator(&m_commonTranslator);
}

bool UiTranslator::load(const QLocale &locale)
{
    qCInfo(lcTranslation).noquote() << "::- Loading Translations for " + locale.name() + " ...";
    const QString folder = catalogueFolder();
    const QString prefix = QStringLiteral("_");
    if (m_commonTranslator.load(locale, QStringLiteral("common"), prefix, folder)) {
        if (m_productTranslator.load(locale, m_productName, prefix, folder)) {
            qCInfo(lcTranslation).noquote() << "::-- Success";
            return true;
        }
        qCInfo(lcTranslation).noquote() << "::-- " + m_productName + " Failed";
        return false;
    }
    // The product catalogue is left alone: it keeps the texts of the language loaded before.
    qCInfo(lcTranslation).noquote() << "::-- common Failed";
    qCInfo(lcTranslation).noquote() << "::-- " + m_productName + " Failed";
    return false;
}

QString UiTranslator::catalogueFolder()
{
    return shippedfiles::path(QStringLiteral("i18n"));
}
