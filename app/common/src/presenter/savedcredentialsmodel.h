#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QString>
#include <memory>

class ProtectedSettings;

// The saved vehicles: pairs of a vehicle name (the user name of all three live links) and its
// password, kept in the credential store under "credentials/saved" as compact JSON.
class SavedCredentialsModel : public QAbstractListModel
{
    Q_OBJECT

public:
    enum Roles { NameRole = Qt::UserRole + 1, PasswordRole };
    Q_ENUM(Roles)

    static constexpr QLatin1String StorageKey { "credentials/saved" };

    // When the list is read from the credential store: by the constructor, or by load() (start-up
    // reads it after the first frame, since a read waits for the desktop's vault).
    enum class Reading { Now, Later };

    // Over the desktop's credential store (ProtectedSettings::shared()).
    explicit SavedCredentialsModel(QObject *parent = nullptr);
    SavedCredentialsModel(std::shared_ptr<ProtectedSettings> protectedSettings,
                          QObject *parent = nullptr);
    SavedCredentialsModel(std::shared_ptr<ProtectedSettings> protectedSettings, Reading reading,
                          QObject *parent = nullptr);
    ~SavedCredentialsModel() override;

    // Reads the stored list of Reading::Later, inserting its rows; once only. An add() before
    // it reads the list first, so that the store keeps what it held.
    void load();
    bool loaded() const { return m_loaded; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    Q_INVOKABLE void add(QString name, QString password);
    Q_INVOKABLE void update(int index, QString name, QString password);
    Q_INVOKABLE void remove(int index);
    Q_INVOKABLE QString nameAt(int index) const;
    Q_INVOKABLE QString passwordAt(int index) const;

private:
    struct Entry
    {
        QString name;
        QString password;
    };

    QList<Entry> loadCredentials();
    void saveCredentials();

    std::shared_ptr<ProtectedSettings> m_protected;
    QList<Entry> m_entries;
    bool m_loaded = false;
};
