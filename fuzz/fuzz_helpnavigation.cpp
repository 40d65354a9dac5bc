// Addresses that help pages navigate to, through the help web view's navigation filter. The input
// is the help host on its first line and the address on the rest. An address kept in the view is
// always about:, the help host itself over https, or this machine over http; whatever the bytes,
// the answer is the same twice and does not depend on the case of the scheme or the host.
#include "zkwebview.h"

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

bool isLoopback(const QString &host)
{
    return host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0
        || host == QLatin1String("127.0.0.1") || host == QLatin1String("::1");
}

void check(const QUrl &url, const QString &helpHost)
{
    const bool allowed = ZkWebView::isInAppNavigationAllowed(url, helpHost);
    if (allowed != ZkWebView::isInAppNavigationAllowed(url, helpHost))
        std::abort();
    if (!allowed)
        return;
    if (!url.isValid())
        std::abort();
    const QString scheme = url.scheme().toLower();
    const QString host = url.host(QUrl::FullyDecoded);
    if (scheme == QLatin1String("about"))
        return;
    if (scheme == QLatin1String("https")) {
        if (helpHost.isEmpty() || host.compare(helpHost, Qt::CaseInsensitive) != 0)
            std::abort();
        return;
    }
    if (scheme == QLatin1String("http")) {
        if (!isLoopback(host))
            std::abort();
        return;
    }
    // No other scheme ever stays in the view.
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const qsizetype newline = bytes.indexOf('\n');
    const QString helpHost = newline < 0 ? QStringLiteral("help.zelkor.example")
                                         : QString::fromUtf8(bytes.left(newline));
    const QString address = QString::fromUtf8(newline < 0 ? bytes : bytes.mid(newline + 1));

    // The view parses a page's address as it arrives, and leniently.
    const QUrl url(address);
    check(url, helpHost);
    check(QUrl(address, QUrl::StrictMode), helpHost);
    check(QUrl::fromEncoded(bytes.mid(newline + 1)), helpHost);

    // Upper case in an ASCII help host changes nothing.
    const bool ascii = std::all_of(helpHost.cbegin(), helpHost.cend(),
                                   [](QChar c) { return c.unicode() < 0x80; });
    if (ascii
        && ZkWebView::isInAppNavigationAllowed(url, helpHost)
            != ZkWebView::isInAppNavigationAllowed(url, helpHost.toUpper()))
        std::abort();
    return 0;
}
