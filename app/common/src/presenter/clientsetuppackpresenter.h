#pragma once

#include <QObject>
#include <QString>
#include <QVariant>

class ConfigurationPresenter;

// Exports the maths, tables and user channels of the client document to a setup pack and imports
// one into it. Each method returns an empty text on success (and shows a Success toast) or the
// message for the calling view to show. An import installs a changed copy of the document, which
// clears the undo history: the menu asks before it calls. QML reads it as
// `clientSetupPackPresenter`.
class ClientSetupPackPresenter : public QObject
{
    Q_OBJECT

public:
    explicit ClientSetupPackPresenter(ConfigurationPresenter *configuration,
                                      QObject *parent = nullptr);

    Q_INVOKABLE QString exportSetupPack(const QString &urlOrPath);
    Q_INVOKABLE QString importSetupPack(const QVariant &urlOrPathOrList);

private:
    ConfigurationPresenter *m_configuration = nullptr;
};
