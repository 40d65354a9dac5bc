#pragma once

#include "configroot.h"
#include "configurationcommand.h"
#include "messagefile.h"
#include "messages_halvoran.pb.h"
#include "undoentry.h"
#include "undohistory.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>
#include <memory>
#include <string>

class ChannelLookup;
class QQuickItem;

// Holds the configuration documents under four roots, answers reads by configuration path and
// executes the path-addressed edit commands with per-editor undo and redo. The application has
// one; QML reaches it as `config`. The commands themselves live in ConfigCommands (and the
// clipboard ones behind ConfigClipboard), the histories in UndoHistory; this class chooses the
// root, records edits, and runs the common tail and the hooks.
class ConfigurationPresenter : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Can not create this class")
    Q_MOC_INCLUDE(<QQuickItem>)
    Q_PROPERTY(QString currentFilename READ currentFilename WRITE set_currentFilename NOTIFY
                   currentFilenameChanged)
    Q_PROPERTY(bool active READ active NOTIFY activeChanged)
    Q_PROPERTY(ConfigRoot *root READ root NOTIFY rootChanged)
    Q_PROPERTY(ConfigRoot *volatileRoot READ volatileRoot NOTIFY volatileRootChanged)
    Q_PROPERTY(ConfigRoot *deviceRoot READ deviceRoot NOTIFY deviceRootChanged)
    Q_PROPERTY(ConfigRoot *clientRoot READ clientRoot NOTIFY clientRootChanged)

public:
    enum ConfigType {
        Volatile = 0,
        Function = 1,
        Device = 2,
        Client = 3,
    };
    Q_ENUM(ConfigType)

    using MessagePtr = std::shared_ptr<google::protobuf::Message>;

    ConfigurationPresenter(ChannelLookup *catalogue, const QString &packageName,
                           const google::protobuf::FileDescriptor *schemaDescriptor);
    ~ConfigurationPresenter() override;

    QString currentFilename() const { return m_currentFilename; }
    bool active() const { return m_active; }
    ConfigRoot *root() const { return m_root; }
    ConfigRoot *volatileRoot() const { return m_volatileRoot; }
    ConfigRoot *deviceRoot() const { return m_deviceRoot; }
    ConfigRoot *clientRoot() const { return m_clientRoot; }
    ChannelLookup *channelManager() const { return m_catalogue; }

    MessagePtr configuration() const;
    MessagePtr volatileConfiguration() const;
    MessagePtr deviceConfiguration() const;
    MessagePtr clientConfiguration() const;

    quint32 configurationIterationCount(bool *hasIterationCount) const;
    quint32 volatileIterationCount(bool *hasIterationCount) const;
    quint32 deviceIterationCount(bool *hasIterationCount) const;

    // The sub-message at `path` in the Function document, else in the Client document.
    google::protobuf::Message *findMessage(const QString &path);
    void setActive(bool active);

    // The "undoTag" of the item or of its nearest ancestor that has one; "" without any.
    static QString undoTagFor(QQuickItem *item);
    QList<UndoEntry> undoStack(const QString &tag) const { return m_history.undoStack(tag); }
    QList<UndoEntry> redoStack(const QString &tag) const { return m_history.redoStack(tag); }
    // The same steps by tag text, for callers without an item; the item overloads below find the
    // tag and call these.
    void undo(const QString &tag);
    void redo(const QString &tag);
    void startUndoGroup(const QString &tag);
    void endUndoGroup(const QString &tag);

    Q_INVOKABLE void modify(QQuickItem *context, ConfigurationCommand::Cmd cmd, const QString &path,
                            const QVariant &value = QVariant(),
                            ConfigurationPresenter::ConfigType type = Function);
    Q_INVOKABLE void modify(ConfigurationCommand::Cmd cmd, const QString &path,
                            const QVariant &value = QVariant(),
                            ConfigurationPresenter::ConfigType type = Function);
    Q_INVOKABLE QVariant read(const QString &path,
                              ConfigurationPresenter::ConfigType type = Function);
    Q_INVOKABLE int size(const QString &path, ConfigurationPresenter::ConfigType type = Function);
    Q_INVOKABLE void undo(QQuickItem *context);
    Q_INVOKABLE void redo(QQuickItem *context);
    Q_INVOKABLE void startUndoGroup(QQuickItem *context);
    Q_INVOKABLE void endUndoGroup(QQuickItem *context);
    Q_INVOKABLE void clearUndoStack();
    Q_INVOKABLE void putConfigOnClipboardAsJson();
    Q_INVOKABLE std::string getPartialConfigSerializedString(const QString &path);

public slots:
    bool set_currentFilename(const QString &currentFilename);
    void setBinaryConfiguration(std::shared_ptr<google::protobuf::Message> config);
    void setBinaryVolatileConfiguration(std::shared_ptr<google::protobuf::Message> config);
    void setBinaryDeviceConfiguration(std::shared_ptr<google::protobuf::Message> config);
    void setBinaryClientConfiguration(std::shared_ptr<google::protobuf::Message> config);
    void updateBinaryConfiguration(std::shared_ptr<google::protobuf::Message> config);
    void close();

signals:
    void currentFilenameChanged(QString currentFilename);
    void activeChanged(bool active);
    void rootChanged(ConfigRoot *root);
    void volatileRootChanged(ConfigRoot *volatileRoot);
    void deviceRootChanged(ConfigRoot *deviceRoot);
    void clientRootChanged(ConfigRoot *clientRoot);
    void justBeforeMountingConfig(std::shared_ptr<google::protobuf::Message> config);
    void justAfterMountingConfig(std::shared_ptr<google::protobuf::Message> config);
    void configChanged(std::shared_ptr<google::protobuf::Message> msg);
    void userChannelsChanged(std::shared_ptr<api::Channels> channels);
    void userEnumsChanged(std::shared_ptr<api::UserEnums> enums);
    void enumAssociationsChanged(std::shared_ptr<api::EnumAssociations> associations);

protected:
    // Hooks for subclasses, run after a mount and after every applied `modify` of their root.
    virtual void configurationMounted(std::shared_ptr<google::protobuf::Message> config);
    virtual void volatileConfigurationMounted(std::shared_ptr<google::protobuf::Message> config);
    virtual void deviceConfigurationMounted(std::shared_ptr<google::protobuf::Message> config);
    virtual void clientConfigurationMounted(std::shared_ptr<google::protobuf::Message> config);

private:
    // What the comparisons last saw of one section; stale once a mount may have replaced it.
    struct SectionSeen
    {
        std::string bytes;
        bool stale = true;
    };

    ConfigRoot *rootFor(int type) const;
    void callHook(ConfigRoot *root, const MessagePtr &copy);
    QVariant readAt(ConfigRoot *root, const QString &path);
    void markSectionsStale();
    bool compareSection(const QString &section, google::protobuf::Message &lastSeen,
                        SectionSeen &seen, bool touched);
    void compareUserChannels(bool touched = true);
    void compareUserEnums(bool touched = true);
    void compareEnumAssociations(bool touched = true);
    void replayUndo(const QString &tag, UndoHistory::Direction direction);

    bool executeConfigurationCommand(ConfigRoot *root, const QString &undoTag,
                                     ConfigurationCommand::Cmd cmd, const QString &path,
                                     const QVariant &value, bool replaying);
    void commandTail(ConfigRoot *root, ConfigurationCommand::Cmd cmd, const QString &path,
                     const QVariant &value);

    ChannelLookup *const m_catalogue;
    QString m_currentFilename;
    bool m_active = false;
    ConfigRoot *m_root = nullptr;
    ConfigRoot *m_volatileRoot = nullptr;
    ConfigRoot *m_deviceRoot = nullptr;
    ConfigRoot *m_clientRoot = nullptr;
    UndoHistory m_history;
    std::shared_ptr<api::Channels> m_userChannels;
    std::shared_ptr<api::UserEnums> m_userEnums;
    std::shared_ptr<api::EnumAssociations> m_enumAssociations;
    SectionSeen m_userChannelsSeen;
    SectionSeen m_userEnumsSeen;
    SectionSeen m_enumAssociationsSeen;
};
