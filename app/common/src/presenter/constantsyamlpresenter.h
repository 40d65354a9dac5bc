#pragma once

#include "localfilepath.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>

class ChannelManagerCommon;
class ConfigurationPresenter;

// One path or a list of them from QML (texts, URLs or a mixed list); empty results are dropped.
QStringList localFilePaths(const QVariant &value);

// Exports the client document's setup constants to a constants file, merges constants files into
// them or replaces them with one file. Each method returns an empty text on success (and shows a
// Success toast) or the message for the calling view to show. Imports install a changed copy of
// the document, which clears the undo history: the views ask before they call. QML reads it as
// `constantsYamlPresenter`.
class ConstantsYamlPresenter : public QObject
{
    Q_OBJECT

public:
    ConstantsYamlPresenter(ConfigurationPresenter *configuration, ChannelManagerCommon *channels,
                           QObject *parent = nullptr);

    Q_INVOKABLE QString exportSetupConstantsYaml(const QString &urlOrPath);
    Q_INVOKABLE QString importSetupConstantsYaml(const QVariant &urlOrPathOrList);
    Q_INVOKABLE QString replaceSetupConstantsYaml(const QString &urlOrPath);

private:
    ConfigurationPresenter *m_configuration = nullptr;
    ChannelManagerCommon *m_channels = nullptr;
};
