/*
 * Fetches a short text reply, then the picture it names, and hands the outcome to the main thread
 * as a signal. Each failure ends the fetch early and returns what has been filled in so far, so no
 * error is reported separately.
 */
#include "converter/update/promotion_fetch.h"

#include <QFile>

#include <memory>

namespace update {

Promotion fetchPromotion(const QString& address, const QString& tempFolder,
                         const http::ClientOptions& options) {
    Promotion p;
    http::Client client(options);
    const auto reply = client.get(address, 64 * 1024);
    if (!reply)
        return p;
    const auto parsed = queue::parsePromotionReply(QString::fromUtf8(reply->body));
    if (!parsed)
        return p;
    // Set before the picture is requested, so the caption survives a failed download.
    p.caption = parsed->caption;
    p.hidden = !parsed->shown;
    if (p.hidden || parsed->pictureFileName.isEmpty())
        return p;
    const QString file = tempFolder + parsed->pictureFileName;
    const auto picture = client.get(parsed->pictureUrl, queue::kMaxPromotionBytes);
    if (!picture)
        return p;
    QFile out(file);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        out.write(picture->body) != picture->body.size())
        return p;
    // Named only once write() has accepted every byte; otherwise the field stays empty, meaning no
    // picture.
    p.pictureFile = file;
    p.bannerTag = parsed->bannerTag;
    return p;
}

PromotionFetch::PromotionFetch(http::ClientOptions options, QObject* parent)
    : QObject(parent), m_options(std::move(options)) {
    m_options.userAgent = QString::fromLatin1(kPromotionUserAgent);
    m_options.cancel = m_job.cancelFlag().get();
}

void PromotionFetch::start(const QString& address, const QString& tempFolder) {
    // Shared by the work and its ending, because start() returns before either has to run.
    auto result = std::make_shared<Promotion>();
    auto work = [this, result, address, tempFolder] {
        *result = fetchPromotion(address, tempFolder, m_options);
    };
    m_job.start(work, [this, result] { Q_EMIT finished(*result); });
}

} // namespace update
