#pragma once

#include "property.h"
#include "releasenotesmodel.h"

#include <QByteArray>
#include <QNetworkAccessManager>
#include <QObject>
#include <QString>

// Fetches the product's release history, keeps it in its model and raises hasNewNotes once for
// every release history it has not seen before (remembered by its hash in the settings).
class ReleaseNotesPresenter : public QObject
{
    Q_OBJECT
    ZK_READONLY_PROPERTY(bool, loading)
    ZK_READONLY_PROPERTY(QString, errorString)
    ZK_READONLY_PROPERTY(bool, hasNewNotes)
    Q_PROPERTY(ReleaseNotesModel *model READ model NOTIFY modelChanged)

public:
    static constexpr int TransferTimeoutMs = 30000;

    ReleaseNotesPresenter(const QString &product, bool beta, QObject *parent = nullptr);
    ~ReleaseNotesPresenter() override;

    ReleaseNotesModel *model() const { return m_model; }

    // The service's origin: the setting "releaseNotes/baseUrl", else the built-in default.
    static QString serviceBaseUrl();
    // The lowercase hexadecimal SHA-256 over each item's version, channel, notes and known issues.
    static QByteArray manifestHash(const QByteArray &body);
    static QList<ReleaseNoteEntry> parseEntries(const QByteArray &body);

    void setTransferTimeout(int ms) { m_transferTimeoutMs = ms; }

signals:
    void modelChanged(ReleaseNotesModel *model);

public:
    Q_INVOKABLE void refresh();
    Q_INVOKABLE void dismissNewNotes();

private slots:
    void onReplyFinished();

private:
    ReleaseNotesModel *m_model;
    QNetworkAccessManager m_network;
    QString m_product;
    bool m_beta;
    int m_transferTimeoutMs = TransferTimeoutMs;
};
