#pragma once

#include "property.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The state of the online help: the topic shown, its title, its page address on the
// documentation site and the address of the page's embeddable form, whether the panel is open,
// and which topic belongs to the page the user is on. Topics are paths on the site, such as
// "functions/maths".
class HelpPresenter : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Can not create this class")
    ZK_READONLY_PROPERTY(QString, contextTopic)
    ZK_READONLY_PROPERTY(QString, activeTopic)
    ZK_READONLY_PROPERTY(QString, activeTitle)
    ZK_READONLY_PROPERTY(QString, activeUrl)
    ZK_READONLY_PROPERTY(QString, embedUrl)
    ZK_READONLY_PROPERTY(bool, panelVisible)

public:
    explicit HelpPresenter(QObject *parent = nullptr);
    explicit HelpPresenter(QString baseUrl, QObject *parent = nullptr);

    // Reads a topic file (YAML: "baseUrl", optional "defaultTopic" and "topics" from page name to
    // topic). A file that cannot be read or has no base address changes nothing.
    bool loadTopics(const QString &path);

    QString baseUrl() const { return m_baseUrl; }
    // The documentation site: the setting "help/baseUrl", else the built-in default.
    static QString defaultBaseUrl();
    static QString titleForTopic(const QString &topic);

public slots:
    void open(QString helpId);
    void toggle();
    void close();
    void openInBrowser();
    void setContextFromPage(QString pageName);
    QString topicForPage(QString pageName) const;

private:
    void showTopic(const QString &topic);
    QString addressFor(const QString &topic, bool embed) const;

    QString m_baseUrl;
    QString m_defaultTopic;
    QHash<QString, QString> m_pageTopics;
};
