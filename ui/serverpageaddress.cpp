/*
 * Splits a server command line at spaces and scans its arguments in up to two passes, first for a
 * host with a port, then for a bare port, to build an http URL.
 */
#include "ui/serverpageaddress.h"

#include <QRegularExpression>
#include <QStringList>

namespace {
const QLatin1String defaultHost("localhost");
constexpr int defaultPort = 8000;

bool isPort(const QString &text, int *port)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok || value < 1 || value > 65535)
        return false;
    *port = value;
    return true;
}
} // namespace

QUrl serverPageAddress(const QString &commandTemplate, const QString &page)
{
    static const QRegularExpression hostAndPort(
        QStringLiteral("^(?:https?://)?([A-Za-z0-9.\\-]+|\\[[0-9A-Fa-f:]+\\]):(\\d+)/?$"));
    QString host = defaultHost;
    int port = defaultPort;
    bool found = false;
    const QStringList arguments = commandTemplate.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // Argument 0 is the program itself. A failed isPort leaves port untouched, so after
    // "host:70000" the default 8000 still stands.
    for (int i = 1; i < arguments.count() && !found; ++i) {
        const QRegularExpressionMatch match = hostAndPort.match(arguments.at(i));
        if (match.hasMatch() && isPort(match.captured(2), &port)) {
            host = match.captured(1);
            found = true;
        }
    }
    for (int i = 1; i < arguments.count() && !found; ++i)
        found = isPort(arguments.at(i), &port);
    if (host == QLatin1String("0.0.0.0") || host == QLatin1String("[::]"))
        host = defaultHost;
    // QUrl adds the brackets of an IPv6 host itself: "[::1]" has 5 characters, and mid(1, 3)
    // leaves "::1".
    if (host.startsWith(QLatin1Char('[')))
        host = host.mid(1, host.size() - 2);

    QUrl url;
    url.setScheme(QStringLiteral("http"));
    url.setHost(host);
    url.setPort(port);
    url.setPath(QLatin1Char('/') + page);
    return url;
}
