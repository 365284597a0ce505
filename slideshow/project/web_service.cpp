#include "slideshow/project/web_service.h"

#include <QUrl>
#include <QUrlQuery>

namespace project {

QString bannerAddress(const QString& serviceBase, const QString& osVersion) {
    QString base = serviceBase.trimmed();
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    QUrl url(base + QStringLiteral("/myad/index.php"));
    const QString machine = QString::fromLatin1(kMachineText);
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("soid"), QStringLiteral("200"));
    query.addQueryItem(QStringLiteral("aid"), QStringLiteral("0"));
    query.addQueryItem(QStringLiteral("machine"), machine);
    query.addQueryItem(QStringLiteral("m1"), machine);
    query.addQueryItem(QStringLiteral("m2"), QString());
    query.addQueryItem(QStringLiteral("sn"), QString());
    query.addQueryItem(QStringLiteral("ver"), QString::number(kBuildNumber));
    query.addQueryItem(QStringLiteral("os"), osVersion);
    url.setQuery(query);
    return url.toString(QUrl::FullyEncoded);
}

} // namespace project
