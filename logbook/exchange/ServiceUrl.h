// Addresses of the web services the log talks to (the QRZ callbook, the LoTW report): a host setting
// with or without its scheme, and the rule that a password travels only encrypted.
#pragma once

#include <QString>
#include <QUrl>

class QNetworkReply;

namespace vexta {

// host ("xmldata.qrz.com", "https://host:port", "http://127.0.0.1:8080") with the given path; a host
// without a scheme is reached over HTTPS.
QUrl ServiceUrl(const QString& host, const QString& path);

// A password may go to this address: HTTPS, or plain HTTP to this machine's loopback (which never
// leaves it).
bool MayCarryPassword(const QUrl& url);

// Why a request failed, without its query (which may hold a password): Qt's error texts quote the URL.
QString ReplyErrorText(const QNetworkReply& reply);

// A query of name=value pairs, each value percent-encoded, joined by separator.
QString EncodedQuery(const QList<std::pair<QString, QString>>& pairs, QChar separator);

}  // namespace vexta
