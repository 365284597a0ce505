/*
 * Composes service addresses from a checked base, a path and a query in a fixed key order.
 * bannerAddress only supplies its path and leading keys to serviceAddress, so a change to the
 * shared installation keys reaches both banner and update requests.
 */
#include "slideshow/project/web_service.h"

#include "platform/http/http_client.h"

#include <QUrl>
#include <QUrlQuery>

namespace project {

QString serviceAddress(const QString& serviceBase, const QString& path, const QueryItems& before,
                       const QString& osText, const QueryItems& after) {
    QString base = serviceBase.trimmed();
    // The path brings its own leading slash, so a base ending in "//" loses both.
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    if (!http::isWebAddress(base))
        return {};
    QUrl url(base + path);
    const QString machine = QString::fromLatin1(kMachineText);
    QUrlQuery query;
    // Encoded before it enters the query, so a "&" in a value becomes "%26" and cannot start
    // another key.
    for (const auto& [key, value] : before)
        query.addQueryItem(key, QString::fromLatin1(QUrl::toPercentEncoding(value)));
    const QueryItems installation{{QStringLiteral("machine"), machine},
                                  {QStringLiteral("m1"), machine},
                                  {QStringLiteral("m2"), QString()},
                                  {QStringLiteral("sn"), QString()},
                                  {QStringLiteral("ver"), QString::number(kBuildNumber)},
                                  {QStringLiteral("os"), osText}};
    for (const auto& [key, value] : installation + after)
        query.addQueryItem(key, QString::fromLatin1(QUrl::toPercentEncoding(value)));
    // Replaces any query that base or path carried.
    url.setQuery(query);
    return url.toString(QUrl::FullyEncoded);
}

QString bannerAddress(const QString& serviceBase, const QString& osVersion) {
    return serviceAddress(serviceBase, QStringLiteral("/myad/index.php"),
                          {{QStringLiteral("soid"), QStringLiteral("200")},
                           {QStringLiteral("aid"), QStringLiteral("0")}},
                          osVersion);
}

} // namespace project
