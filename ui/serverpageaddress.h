#ifndef SERVERPAGEADDRESS_H
#define SERVERPAGEADDRESS_H

#include <QString>
#include <QUrl>

// Where a browser finds `page` of the folder served by a web server command line:
// the host and port of a "host:port" argument ("php -S localhost:8000"), else a lone
// port number ("python3 -m http.server 8080") on localhost, else localhost:8000. A
// server listening on every address (0.0.0.0) is reached through localhost.
QUrl serverPageAddress(const QString &commandTemplate, const QString &page);

#endif
