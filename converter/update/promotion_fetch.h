#pragma once
// The promotion picture of the main window's banner and the progress window's box: the
// service's reply "|OK|caption|address|" fetched at start, then the picture, saved in the
// temporary folder under a fixed name that keeps only a ".gif", ".png" or ".jpg" extension
// (nothing of the server's name reaches the file system), at most kMaxPromotionBytes.
//
// Lives on the main thread; the requests run on a worker thread of its own.

#include "converter/queue/update_plan.h"
#include "platform/http/background_request.h"
#include "platform/http/http_client.h"

#include <QObject>
#include <QString>

namespace update {

// The browser-like user agent the service expects of this request.
inline constexpr const char* kPromotionUserAgent =
    "Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.1)";

struct Promotion {
    QString caption;     // the progress window's box caption; empty: its own
    bool hidden = false; // the reply asks that no picture be shown
    QString pictureFile; // the saved picture; empty: none
    int bannerTag = 100; // 101 for a ".gif" picture (animated), else 100
};

// Blocking: the reply of address, then its picture into tempFolder. Any thread.
Promotion fetchPromotion(const QString& address, const QString& tempFolder,
                         const http::ClientOptions& options);

class PromotionFetch : public QObject {
    Q_OBJECT
public:
    explicit PromotionFetch(http::ClientOptions options, QObject* parent = nullptr);

    void start(const QString& address, const QString& tempFolder);

Q_SIGNALS:
    void finished(const update::Promotion& promotion);

private:
    http::ClientOptions m_options;
    http::BackgroundRequest m_job{http::BackgroundRequest::OnDestroy::Wait};
};

} // namespace update
