#pragma once

#include "configroot.h"
#include "configurationcommand.h"
#include "messages_halvoran.pb.h"
#include "undoentry.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>
#include <memory>
#include <string>

class ChannelManager;
class QQuickItem;

// Holds the configuration documents under four roots, answers reads by configuration path and
// executes the path-addressed edit commands with per-editor undo and redo. The application has
// one; QML reaches it as `config`.
class ConfigurationPresenter : public QObject
{
    Q_OBJECT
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

    ConfigurationPresenter(ChannelManager *catalogue, const QString &packageName,
                           const google::protobuf::FileDescriptor *schemaDescriptor);
    ~ConfigurationPresenter() override;

    QString currentFilename() const { return m_currentFilename; }
    bool active() const { return m_active; }
    ConfigRoot *root() const { return m_root; }
    ConfigRoot *volatileRoot() const { return m_volatileRoot; }
    ConfigRoot *deviceRoot() const { return m_deviceRoot; }
    ConfigRoot *clientRoot() const { return m_clientRoot; }
    ChannelManager *channelManager() const { return m_catalogue; }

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
    QList<UndoEntry> undoStack(const QString &tag) const { return m_undoStacks.value(tag); }
    QList<UndoEntry> redoStack(const QString &tag) const { return m_redoStacks.value(tag); }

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
    using UndoStacks = QHash<QString, QList<UndoEntry>>;

    ConfigRoot *rootFor(int type) const;
    void callHook(ConfigRoot *root, const MessagePtr &copy);
    QVariant readAt(ConfigRoot *root, const QString &path);
    void compareUserChannels();
    void compareUserEnums();
    void compareEnumAssociations();
    void replayUndo(QQuickItem *context, UndoStacks &from, UndoStacks &to);

    bool executeConfigurationCommand(ConfigRoot *root, const QString &undoTag,
                                     ConfigurationCommand::Cmd cmd, const QString &path,
                                     const QVariant &value, bool replaying);
    void commandTail(ConfigRoot *root);
    bool edit(ConfigRoot *root, const QString &path, const QVariant &value, bool signal,
              QVariant *before = nullptr);
    void commandAppend(ConfigRoot *root, const QString &path, const QVariant &value);
    void commandRemove(ConfigRoot *root, const QString &path);
    void commandResize(ConfigRoot *root, const QString &path, const QVariant &value);
    void commandDuplicate(ConfigRoot *root, const QString &path, const QVariant &value);
    void commandMove(ConfigRoot *root, const QString &path, const QVariant &value);
    void commandTableResize(ConfigRoot *root, const QString &path, const QVariant &value);
    void commandTableSort(ConfigRoot *root, const QString &path, bool columns);
    void commandRecursizeOverwrite(ConfigRoot *root, const QString &path, const QVariant &value);

    // Clipboard, file and DBC commands. Each returns whether it was handled; an unhandled
    // command counts as not applied (no tail, no hook). Copy never counts as applied.
    void commandCopy(ConfigRoot *root, const QString &path, const QVariant &value);
    bool commandPaste(ConfigRoot *root, const QString &path);
    bool commandFileLoad(ConfigRoot *root, const QString &path, const QVariant &value);
    bool commandFileSave(ConfigRoot *root, const QString &path, const QVariant &value);
    bool commandDbcExport(ConfigRoot *root, const QString &path, const QVariant &value);
    bool commandDbcImport(ConfigRoot *root, const QString &path, const QVariant &value);

    ChannelManager *const m_catalogue;
    QString m_currentFilename;
    bool m_active = false;
    ConfigRoot *m_root = nullptr;
    ConfigRoot *m_volatileRoot = nullptr;
    ConfigRoot *m_deviceRoot = nullptr;
    ConfigRoot *m_clientRoot = nullptr;
    UndoStacks m_undoStacks;
    UndoStacks m_redoStacks;
    std::shared_ptr<api::Channels> m_userChannels;
    std::shared_ptr<api::UserEnums> m_userEnums;
    std::shared_ptr<api::EnumAssociations> m_enumAssociations;
    // Encodings of the three last-seen messages, kept to compare cheaply after every command.
    std::string m_userChannelsBytes;
    std::string m_userEnumsBytes;
    std::string m_enumAssociationsBytes;
};

// Writes the binary serialisation of `message` so that a failure (full disk, crash) leaves any
// previous file whole. Returns whether the file now holds the message.
bool saveMessageToFile(const QString &path, std::shared_ptr<google::protobuf::Message> message);
// Replaces `target`'s content with the file's. A file that cannot be opened leaves `target` as it
// was; a damaged one leaves it empty, never half parsed.
bool loadMessageFromFile(const QString &path, std::shared_ptr<google::protobuf::Message> target);
