/*
 * Fetches a product's release history and turns the JSON reply into model entries and a flag for
 * unseen notes. refresh sends one request at a time, with the loading property as its guard.
 * onReplyFinished lifts that guard and then either sets errorString or compares the body's hash
 * with the stored one and fills the model.
 */
#include "releasenotespresenter.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSettings>

#ifndef ZK_RELEASE_NOTES_BASE_URL
#define ZK_RELEASE_NOTES_BASE_URL "https://releases.zelkor.example"
#endif

namespace {

// Renaming this key loses the remembered hash, and the next successful refresh reports the notes
// as new.
const char *const HashKey = "releaseNotes/manifestHash";
const char *const BaseUrlKey = "releaseNotes/baseUrl";

// Qt's JSON accessors return empty values instead of failing, so a body that is no JSON object or
// has no such array gives an empty list.
QJsonArray items(const QByteArray &body)
{
    const QJsonDocument document = QJsonDocument::fromJson(body);
    return document.object().value(QStringLiteral("items")).toArray();
}

QString text(const QJsonObject &item, const char *key)
{
    return item.value(QLatin1String(key)).toString();
}

} // namespace

ReleaseNotesPresenter::ReleaseNotesPresenter(const QString &product, bool beta, QObject *parent)
    : QObject(parent)
    , m_model(new ReleaseNotesModel(this))
    , m_product(product)
    , m_beta(beta)
{
}

ReleaseNotesPresenter::~ReleaseNotesPresenter() = default;

QString ReleaseNotesPresenter::serviceBaseUrl()
{
    return QSettings()
        .value(QLatin1String(BaseUrlKey), QStringLiteral(ZK_RELEASE_NOTES_BASE_URL))
        .toString();
}

// The publication date is left out, so a changed date alone does not count as new notes. The order
// of items and keys is part of the result: changing it here makes every history with notes look
// unseen once.
QByteArray ReleaseNotesPresenter::manifestHash(const QByteArray &body)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (const QJsonValue &value : items(body)) {
        const QJsonObject item = value.toObject();
        for (const char *key : { "version", "channel", "release_notes", "known_issues" })
            hash.addData(text(item, key).toUtf8());
    }
    return hash.result().toHex();
}

QList<ReleaseNoteEntry> ReleaseNotesPresenter::parseEntries(const QByteArray &body)
{
    QList<ReleaseNoteEntry> entries;
    for (const QJsonValue &value : items(body)) {
        const QJsonObject item = value.toObject();
        ReleaseNoteEntry entry;
        entry.version = text(item, "version");
        entry.channel = text(item, "channel");
        const QString published = text(item, "published_at");
        const QDateTime date = QDateTime::fromString(published, Qt::ISODate);
        // A readable time is cut down to day, short month and year; one that Qt cannot read is
        // shown as it came.
        entry.publishedAt
            = date.isValid() ? date.toString(QStringLiteral("d MMM yyyy")) : published;
        entry.releaseNotes = text(item, "release_notes");
        entry.knownIssues = text(item, "known_issues");
        entries.append(entry);
    }
    return entries;
}

void ReleaseNotesPresenter::refresh()
{
    if (loading())
        return;
    set_loading(true);
    set_errorString(QString());
    const QString channel = m_beta ? QStringLiteral("beta") : QStringLiteral("stable");
    QString base = serviceBaseUrl();
    // The path added below starts with a slash, so all trailing ones are cut from a configured
    // base.
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    const QUrl url(
        base
        + QStringLiteral("/api/v1/products/%1/release-history?channel=%2").arg(m_product, channel));
    QNetworkRequest request(url);
    // Keeps the request on HTTP/1.1.
    request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    // A reply that never ends would otherwise keep the refresh hidden for the whole run.
    request.setTransferTimeout(m_transferTimeoutMs);
    QNetworkReply *reply = m_network.get(request);
    connect(reply, &QNetworkReply::finished, this, &ReleaseNotesPresenter::onReplyFinished);
}

void ReleaseNotesPresenter::dismissNewNotes()
{
    set_hasNewNotes(false);
}

void ReleaseNotesPresenter::onReplyFinished()
{
    auto *reply = qobject_cast<QNetworkReply *>(sender());
    if (!reply)
        return;
    // Deletion is deferred because the reply is still emitting the signal that called this slot,
    // and its error and body are read below.
    reply->deleteLater();
    // Lifted before the error check, so a failed request does not block the next refresh.
    set_loading(false);
    // After a failure the model keeps its earlier entries and the stored hash stays as it is.
    if (reply->error() != QNetworkReply::NoError) {
        set_errorString(reply->errorString());
        return;
    }
    const QByteArray body = reply->readAll();
    const QByteArray hash = manifestHash(body);
    QSettings settings;
    // On a first run nothing is stored, which differs from the 64 hexadecimal digits, so the notes
    // count as new. The hash is saved here and not on dismissal, so a restart does not raise the
    // flag again.
    if (settings.value(QLatin1String(HashKey)).toByteArray() != hash) {
        settings.setValue(QLatin1String(HashKey), hash);
        set_hasNewNotes(true);
    }
    m_model->setEntries(parseEntries(body));
}
