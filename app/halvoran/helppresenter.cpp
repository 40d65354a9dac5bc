/*
 * Keeps the state of the help panel and turns topics into page addresses. open() and
 * setContextFromPage() lead to showTopic(), which derives the title and both addresses from one
 * topic, so the four active values change together. loadTopics() supplies the base address and the
 * page table. Addresses are computed only when a topic is shown, so a new base address takes
 * effect at the next showTopic().
 */
#include "helppresenter.h"

#include "yamlvariant.h"

#include <QDesktopServices>
#include <QLoggingCategory>
#include <QSettings>
#include <QUrl>

#ifndef ZK_HELP_BASE_URL
#define ZK_HELP_BASE_URL "https://docs.zelkor.example/halvoran/"
#endif

Q_LOGGING_CATEGORY(lcHelp, "zelkor.help")

namespace {

QString withTrailingSlash(QString url)
{
    if (!url.isEmpty() && !url.endsWith(QLatin1Char('/')))
        url += QLatin1Char('/');
    return url;
}

QString stripSlashes(const QString &topic)
{
    qsizetype begin = 0;
    qsizetype end = topic.size();
    // Both loops check the bounds first, so a topic of slashes alone ends as an empty string: for
    // "///" begin reaches 3, the second loop does not run and mid(3, 0) is empty.
    while (begin < end && topic.at(begin) == QLatin1Char('/'))
        ++begin;
    while (end > begin && topic.at(end - 1) == QLatin1Char('/'))
        --end;
    return topic.mid(begin, end - begin);
}

QString asString(const QVariant &value)
{
    return value.isValid() ? value.toString() : QString();
}

} // namespace

HelpPresenter::HelpPresenter(QObject *parent)
    : QObject(parent)
{
    showTopic(QString());
}

HelpPresenter::HelpPresenter(QString baseUrl, QObject *parent)
    : HelpPresenter(parent)
{
    m_baseUrl = withTrailingSlash(baseUrl);
}

QString HelpPresenter::defaultBaseUrl()
{
    return QSettings()
        .value(QStringLiteral("help/baseUrl"), QStringLiteral(ZK_HELP_BASE_URL))
        .toString();
}

// Builds the title from the last path segment: "functions/moving-average_filter" becomes "Moving
// Average Filter". Letters after the first of a word are lowered, so "FFT" becomes "Fft". With a
// trailing slash there is no last segment to take, and the whole topic is used.
QString HelpPresenter::titleForTopic(const QString &topic)
{
    if (topic.isEmpty())
        return tr("Online Help");
    QString name = topic;
    const qsizetype slash = topic.lastIndexOf(QLatin1Char('/'));
    if (slash >= 0 && slash + 1 < topic.size())
        name = topic.mid(slash + 1);
    name.replace(QLatin1Char('-'), QLatin1Char(' ')).replace(QLatin1Char('_'), QLatin1Char(' '));
    bool wordStart = true;
    for (QChar &c : name) {
        if (c.isSpace()) {
            wordStart = true;
            continue;
        }
        c = wordStart ? c.toUpper() : c.toLower();
        wordStart = false;
    }
    return name;
}

// Relies on m_baseUrl ending in a slash, which withTrailingSlash() ensures. "/functions/maths/"
// gives the base plus "functions/maths/", or plus "functions/maths/index.embed.html" when
// embedded. An empty topic gives the site's start page; without a base address the result is
// empty, which openInBrowser() takes as nothing to open.
QString HelpPresenter::addressFor(const QString &topic, bool embed) const
{
    if (m_baseUrl.isEmpty())
        return QString();
    const QString stripped = stripSlashes(topic);
    if (stripped.isEmpty())
        return embed ? m_baseUrl + QStringLiteral("index.embed.html") : m_baseUrl;
    return m_baseUrl + stripped
        + (embed ? QStringLiteral("/index.embed.html") : QStringLiteral("/"));
}

void HelpPresenter::showTopic(const QString &topic)
{
    set_activeTopic(topic);
    set_activeTitle(titleForTopic(topic));
    set_activeUrl(addressFor(topic, false));
    set_embedUrl(addressFor(topic, true));
}

void HelpPresenter::open(QString helpId)
{
    // The topic is set before the panel becomes visible, so whatever reacts to the opening already
    // finds the new addresses.
    showTopic(helpId);
    set_panelVisible(true);
}

void HelpPresenter::toggle()
{
    if (panelVisible())
        close();
    else
        open(contextTopic());
}

void HelpPresenter::close()
{
    set_panelVisible(false);
}

void HelpPresenter::openInBrowser()
{
    if (activeUrl().isEmpty())
        return;
    const QUrl url(activeUrl(), QUrl::TolerantMode);
    // The address comes from the topic; only web pages go to the system's handler.
    if (url.scheme() != QLatin1String("https") && url.scheme() != QLatin1String("http")) {
        qCWarning(lcHelp) << "Not opening help address" << url.toDisplayString();
        return;
    }
    QDesktopServices::openUrl(url);
}

void HelpPresenter::setContextFromPage(QString pageName)
{
    const QString topic = topicForPage(pageName);
    // The context is remembered even while the panel is closed, so that toggle() can open on it
    // later; an open panel follows the page at once.
    set_contextTopic(topic);
    if (panelVisible())
        showTopic(topic);
}

QString HelpPresenter::topicForPage(QString pageName) const
{
    return m_pageTopics.value(pageName, m_defaultTopic);
}

bool HelpPresenter::loadTopics(const QString &path)
{
    YamlError error;
    const std::optional<QVariant> document = loadYamlFile(path, &error);
    if (!document) {
        qCWarning(lcHelp) << "Failed to load help topics from" << path << ":" << error.message;
        return false;
    }
    const QVariantMap map = YamlVariant::asMap(*document);
    const QString base = withTrailingSlash(asString(map.value(QStringLiteral("baseUrl"))));
    if (base.isEmpty()) {
        qCWarning(lcHelp) << "help topics missing baseUrl:" << path;
        return false;
    }
    const QString defaultTopic = asString(map.value(QStringLiteral("defaultTopic")));
    const QVariantMap topics = YamlVariant::asMap(map.value(QStringLiteral("topics")));
    QHash<QString, QString> table;
    for (auto it = topics.cbegin(); it != topics.cend(); ++it) {
        const QString page = it.key().trimmed();
        const QString topic = asString(it.value()).trimmed();
        if (page.isEmpty() || topic.isEmpty())
            continue;
        table.insert(page, topic);
    }
    // The members are assigned only after every check has passed, so a failed load leaves the
    // earlier base address and table in use. Skipped entries are absent from the table, and
    // topicForPage() answers the default topic for them.
    m_baseUrl = base;
    m_defaultTopic = defaultTopic;
    m_pageTopics = std::move(table);
    qCInfo(lcHelp) << "Loaded" << m_pageTopics.size() << "help topics from" << path;
    return true;
}
