#pragma once

#include <QObject>
#include <QUrl>
#include <QtQml/qqmlregistration.h>
#include <memory>

namespace google::protobuf {
class Message;
}

class ConfigurationPresenter;
class SettingsInterface;
class ChannelManagerCommon;

// Saves the working set (the mounted client document) to a file of the user's choice and loads
// one back in its place. Document types with a "preferences" or "channelPreferencesDb" field also
// carry the settings and the channel-preferences database in the file.
class WorkspacePresenter : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Can not create this class")
public:
    WorkspacePresenter(ConfigurationPresenter *configuration, SettingsInterface *settings,
                       ChannelManagerCommon *catalogue);

signals:
    // The freshly read document, before it replaces the mounted one; handlers may change it.
    void aboutToApply(std::shared_ptr<google::protobuf::Message> config);

public slots:
    void loadFromFile(QUrl path);
    void saveToFile(QUrl path);

private:
    ConfigurationPresenter *m_configuration;
    SettingsInterface *m_settings;
    ChannelManagerCommon *m_catalogue;
};
