#pragma once

#include <QObject>
#include <QString>
#include <QUrl>

// Export and import of the stored settings, for parts that only need that much of the store.
class SettingsInterface : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    virtual void exportSettingsToFile(QUrl filename) = 0;
    virtual void importSettingsFromFile(QUrl filename) = 0;
    virtual QString exportSettingsToString() = 0;
    virtual void importSettingsFromString(QString settings) = 0;
};
