#include "localfilepath.h"

#include <QUrl>

namespace {

bool isPathScheme(const QString &scheme)
{
    return scheme.isEmpty() || scheme.size() == 1;
}

} // namespace

QString localFilePath(const QString &urlOrPath)
{
    if (urlOrPath.isEmpty())
        return QString();
    const QUrl url(urlOrPath, QUrl::TolerantMode);
    if (url.isLocalFile())
        return url.toLocalFile();
    return isPathScheme(url.scheme()) ? urlOrPath : QString();
}

QString localFilePath(const QUrl &url)
{
    if (url.isLocalFile())
        return url.toLocalFile();
    if (url.isEmpty() || !isPathScheme(url.scheme()))
        return QString();
    // QUrl(path) keeps the path it was made from, decoded again by path(); a drive letter is in
    // the scheme, so that one is read back whole.
    return url.scheme().isEmpty() ? url.path() : url.toString(QUrl::PreferLocalFile);
}
