#pragma once
// The update check without windows: the request addresses of the maker's service, a GET run
// on a worker thread, and the rules that turn the check's reply into boxes, a download and a
// retry. The main window's side implements UpdateCheckView.
//
// Main thread only, except where a function says otherwise.

#include "converter/queue/program_state.h"
#include "converter/queue/update_plan.h"
#include "platform/http/background_request.h"
#include "platform/http/http_client.h"

#include <QByteArray>
#include <QObject>
#include <QString>

namespace update {

// The service's addresses with the program's request values, each URL-encoded.
QString updateCheckAddress(const queue::ProgramState& state, int tid);
QString promotionRequestAddress(const queue::ProgramState& state);

// The update folder, where the system puts the files the programs write; trailing '/'.
QString updateFolder();
// After a reply that names no newer build: a kept installer and its manifest go, and the
// folder too when nothing else is left in it.
void removeKeptUpdate(const QString& folder);

// What the check asks of the main window's side.
class UpdateCheckView {
public:
    virtual ~UpdateCheckView() = default;
    // The Check for updates entry (off while a check runs).
    virtual void setCheckEnabled(bool enabled) = 0;
    // An information or error box with OK.
    virtual void showInformation(bool error, const QString& caption, const QString& text) = 0;
    // A Yes/No question; true for Yes.
    virtual bool askYesNo(const QString& caption, const QString& text) = 0;
    // The download window, modal, for the reply's installer; returns when it has closed.
    virtual void download(const queue::UpdateReply& reply) = 0;
    // The reply asks the program to close ("&j=1").
    virtual void closeProgram() = 0;
};

// The check's steps: check() disables the entry and sends the request; the reply decides the
// boxes (a reply that cannot be read is a network error: boxed only on a manual check, then
// one automatic retry per run of the program), the download of a newer build, the clean-up of
// the update folder when there is none.
class UpdateCheckController : public QObject {
    Q_OBJECT
public:
    UpdateCheckController(UpdateCheckView& view, http::ClientOptions options, QString address,
                          QString applicationTitle, QString folder, QObject* parent = nullptr);

    // Ignored while a check runs.
    void check(bool automatic);
    bool running() const;

Q_SIGNALS:
    // Every reply has been handled (after a retry: its reply too).
    void checkEnded();

private:
    void replied(bool ok, const QByteArray& body);

    UpdateCheckView& m_view;
    http::ClientOptions m_options;
    QString m_address;
    QString m_title;
    QString m_folder;
    http::BackgroundRequest m_job{http::BackgroundRequest::OnDestroy::Wait};
    bool m_automatic = false;
    bool m_retried = false;
};

} // namespace update
