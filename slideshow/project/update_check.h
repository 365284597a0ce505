#pragma once
// The update check: the request address, the reading of the service's reply, what the window
// does with it, and the worker that makes the request.
//
// The rules are plain functions; UpdateCheck runs one GET on a thread of its own and reports
// on the thread that owns it. Destroying an UpdateCheck while a request runs neither waits nor
// crashes: the request is cancelled and its result dropped (its window may close at any time).

#include "platform/core/result.h"
#include "platform/http/background_request.h"
#include "platform/http/http_get.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <optional>

namespace project {

// The first build the service can announce as newer than this one.
inline constexpr int kNewerBuild = 20170109;

// serviceBase (the WebService setting) + "/update/newver.php" with the keys id, aid, machine,
// m1, m2, sn, ver, os and tid in that order, values URL-encoded; empty when serviceBase is no
// http or https address.
QString updateAddress(const QString& serviceBase, const QString& osText);

// The reply: the text before the first "|END|".
struct UpdateReply {
    int build = 0;     // characters 3 to 10 as a number
    QString homePage;  // the "&u=" field; empty when absent or no http/https address
    bool quit = false; // "&j=1": the program is to end after the newer version was told
};
// Nothing when "|END|" is missing or characters 3 to 10 are no number.
std::optional<UpdateReply> parseUpdateReply(const QByteArray& body);

// What the window does with a finished check.
struct UpdateActions {
    bool showLastVer = false;    // the program is current (told only to a user's check)
    bool showFindNewVer = false; // a newer version: told, then the home page opened
    bool openHomePage = false;
    bool close = false;          // "&j=1" after the message: the window's close
    bool showConnectErr = false; // a failed user check
    bool retry = false;          // one quiet check more
};
// reply: nothing for a failed request or an unreadable reply. automatic: the timer's check.
UpdateActions decideUpdate(const std::optional<UpdateReply>& reply, bool automatic,
                           bool autoUpdateChecked, bool retried);

// One request at a time. Main thread (the owner's).
class UpdateCheck : public QObject {
    Q_OBJECT
public:
    explicit UpdateCheck(QObject* parent = nullptr);
    ~UpdateCheck() override;

    // Starts the GET of url with options; finished() follows. False when one runs already.
    bool start(const QString& url, const http::GetOptions& options);
    bool running() const { return m_request.running(); }

Q_SIGNALS:
    // The reply body, or the failure.
    void finished(const core::Result<QByteArray>& reply);

private:
    http::BackgroundRequest m_request{http::BackgroundRequest::OnDestroy::Abandon};
};

} // namespace project
