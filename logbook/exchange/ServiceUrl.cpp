#include "logbook/exchange/ServiceUrl.h"

#include <QHostAddress>
#include <QNetworkReply>

namespace vexta {

QUrl ServiceUrl(const QString& host, const QString& path)
{
    QString text = host.trimmed();
    while (text.endsWith(QLatin1Char('/')))
        text.chop(1);
    if (!text.contains(QLatin1String("://")))
        text = QStringLiteral("https://") + text;
    QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty())
        return {};
    url.setPath(path);
    return url;
}

bool MayCarryPassword(const QUrl& url)
{
    if (!url.isValid())
        return false;
    if (url.scheme() == QLatin1String("https"))
        return true;
    if (url.scheme() != QLatin1String("http"))
        return false;
    const QString host = url.host();
    if (host == QLatin1String("localhost"))
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

QString ReplyErrorText(const QNetworkReply& reply)
{
    QString text = reply.errorString();
    const QUrl url = reply.url();
    const QString bare = url.toString(QUrl::RemoveQuery);
    for (const QString& form : {url.toString(), url.toString(QUrl::FullyEncoded), url.toDisplayString(),
                                url.toString(QUrl::FullyDecoded)})
        text.replace(form, bare);
    // Whatever is left of the query (a form not foreseen above) goes too.
    const QString query = url.query(QUrl::FullyEncoded);
    if (!query.isEmpty()) {
        text.replace(query, QStringLiteral("..."));
        text.replace(url.query(QUrl::FullyDecoded), QStringLiteral("..."));
    }
    return text;
}

QString EncodedQuery(const QList<std::pair<QString, QString>>& pairs, QChar separator)
{
    QString query;
    for (const auto& [name, value] : pairs) {
        if (!query.isEmpty())
            query += separator;
        query += name + QLatin1Char('=') + QString::fromLatin1(QUrl::toPercentEncoding(value));
    }
    return query;
}

}  // namespace vexta
