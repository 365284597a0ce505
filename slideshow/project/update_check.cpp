/*
 * Builds the update request's address, runs the GET on a worker, reads the body and turns the
 * reading into window actions. UpdateCheck emits finished() with the body or the error; a body is
 * what parseUpdateReply takes, and its result is what decideUpdate takes. The three functions keep
 * no state, so the caller passes in whether the check was automatic and whether it was already
 * repeated.
 */
#include "slideshow/project/update_check.h"

#include "platform/http/http_client.h"
#include "slideshow/project/web_service.h"

#include <QMetaType>

#include <memory>

namespace project {

QString updateAddress(const QString& serviceBase, const QString& osText) {
    return serviceAddress(serviceBase, QStringLiteral("/update/newver.php"),
                          {{QStringLiteral("id"), QStringLiteral("200")},
                           {QStringLiteral("aid"), QStringLiteral("0")}},
                          osText, {{QStringLiteral("tid"), QStringLiteral("0")}});
}

std::optional<UpdateReply> parseUpdateReply(const QByteArray& body) {
    const qsizetype end = body.indexOf("|END|");
    if (end < 0)
        return std::nullopt;
    const QString text = QString::fromUtf8(body.left(end));
    bool number = false;
    const QString digits = text.mid(2, 8);
    UpdateReply reply;
    // "OK20170109|END|" gives the digits "20170109". A text under ten characters yields fewer than
    // eight, so number stays false and the reply is refused.
    reply.build = digits.size() == 8 ? digits.toInt(&number) : 0;
    if (!number)
        return std::nullopt;
    if (const qsizetype u = text.indexOf(QLatin1String("&u=")); u >= 0) {
        const qsizetype from = u + 3;
        const qsizetype to = text.indexOf(QLatin1Char('&'), from);
        const QString address = text.mid(from, to < 0 ? -1 : to - from).trimmed();
        // Only a web address may become the page the home-page command opens.
        if (http::isWebAddress(address))
            reply.homePage = address;
    }
    reply.quit = text.mid(10).contains(QLatin1String("&j=1"));
    return reply;
}

UpdateActions decideUpdate(const std::optional<UpdateReply>& reply, bool automatic,
                           bool autoUpdateChecked, bool retried) {
    UpdateActions a;
    if (!reply) {
        a.showConnectErr = !automatic;
        // A failed check is repeated whether automatic or not, but retried stops a second repeat.
        a.retry = !retried;
        return a;
    }
    if (reply->build < kNewerBuild) {
        a.showLastVer = !automatic;
        return a;
    }
    // An automatic check with the option off returns with every action false, even for a newer
    // build.
    if (autoUpdateChecked || !automatic) {
        a.showFindNewVer = true;
        a.openHomePage = true;
        // Ending the program is announced: a silent check never closes it.
        a.close = reply->quit;
    }
    return a;
}

UpdateCheck::UpdateCheck(QObject* parent) : QObject(parent) {
    qRegisterMetaType<core::Result<QByteArray>>();
}

UpdateCheck::~UpdateCheck() = default;

bool UpdateCheck::start(const QString& url, const http::GetOptions& options) {
    if (m_request.running())
        return false;
    // Copied so that cancel can point at this request's flag, replacing whatever the caller set.
    http::GetOptions o = options;
    o.cancel = m_request.cancelFlag();
    // The work owns what it uses: it may outlive this object.
    auto result = std::make_shared<core::Result<QByteArray>>(core::fail(QString()));
    // The first function uses only its captures; the second needs this to emit.
    return m_request.start(
        [url, o, result] {
            core::Result<http::Reply> reply = http::get(url, o);
            *result = reply.ok() ? core::Result<QByteArray>(reply.value().body)
                                 : core::Result<QByteArray>(reply.error());
        },
        [this, result] { Q_EMIT finished(*result); });
}

} // namespace project
