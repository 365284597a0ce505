/*
 * Builds the request addresses and drives the update check from request to outcome. check()
 * switches the menu entry off and sends the request, and replied() asks decideUpdateReply() for a
 * step and carries it out through the view. The entry stays off until the step is done, across a
 * retry too, and checkEnded() comes last.
 */
#include "converter/update/update_check.h"

#include "platform/sys/paths.h"
#include "texts/text_format.h"

#include <QDir>
#include <QFile>
#include <QUrl>

#include <memory>

namespace update {

namespace {

// Encoding keeps a value inside its own parameter: "a&b" becomes "a%26b". The result is plain
// ASCII, so fromLatin1() loses nothing.
QString encoded(const QString& value) {
    return QString::fromLatin1(QUrl::toPercentEncoding(value));
}

} // namespace

QString updateCheckAddress(const queue::ProgramState& state, int tid) {
    // The format comes from the program state, and the values are matched to it by position, so
    // their order must follow its placeholders.
    return texts::formatText(state.UpdateUrlFormat,
                             {encoded(state.MachineId), encoded(state.MachineM1),
                              encoded(state.MachineM2), QString(), queue::kBuildNumber,
                              encoded(state.OSVersion), tid});
}

QString promotionRequestAddress(const queue::ProgramState& state) {
    return state.serviceAddress +
           texts::formatText(
               u"/myad/product.php?soid=50&aid=0&machine=%s&m1=%s&m2=%s&sn=%s&ver=%d&os=%s",
               {encoded(state.MachineId), encoded(state.MachineM1), encoded(state.MachineM2),
                QString(), queue::kBuildNumber, encoded(state.OSVersion)});
}

QString updateFolder() {
    return sys::dataPath(QStringLiteral("update/"));
}

void removeKeptUpdate(const QString& folder) {
    // The results are ignored: a file that does not exist is no error here.
    QFile::remove(folder + QStringLiteral("update.exe"));
    QFile::remove(folder + QStringLiteral("download.ini"));
    QDir().rmdir(folder); // only when empty
}

UpdateCheckController::UpdateCheckController(UpdateCheckView& view, http::ClientOptions options,
                                             QString address, QString applicationTitle,
                                             QString folder, QObject* parent)
    : QObject(parent), m_view(view), m_options(std::move(options)), m_address(std::move(address)),
      m_title(std::move(applicationTitle)), m_folder(std::move(folder)) {}

bool UpdateCheckController::running() const {
    return m_job.running();
}

void UpdateCheckController::check(bool automatic) {
    if (m_job.running())
        return;
    m_automatic = automatic;
    m_view.setCheckEnabled(false);
    // The worker gets its own copies of the options and the address and so touches no member of
    // this object.
    http::ClientOptions options = m_options;
    options.cancel = m_job.cancelFlag().get();
    // Starts as a failure, so an ending without a stored response is treated as a failed request.
    auto reply = std::make_shared<core::Result<http::Response>>(core::fail(QString()));
    m_job.start(
        [options, reply, url = m_address] { *reply = http::Client(options).get(url, 64 * 1024); },
        [this, reply] { replied(reply->ok(), reply->ok() ? (*reply)->body : QByteArray()); });
}

void UpdateCheckController::replied(bool ok, const QByteArray& body) {
    // A failed request is a reply that cannot be read: no earlier reply is reused.
    const QString text = ok ? QString::fromUtf8(body) : QString();
    const queue::UpdateCheckStep step =
        queue::decideUpdateReply(text, m_automatic, m_retried, queue::kBuildNumber, m_title);
    switch (step.kind) {
    case queue::UpdateCheckStep::Kind::NetworkError:
        if (step.showBox)
            m_view.showInformation(true, step.caption, step.text);
        if (step.retry) {
            // Never set back, so decideUpdateReply() is told about the retry for the rest of this
            // object's life.
            m_retried = true;
            check(true);
            // Leaves the entry disabled and the signal unsent; the retry's own reply takes care of
            // both.
            return;
        }
        break;
    case queue::UpdateCheckStep::Kind::Latest:
        if (step.showBox)
            m_view.showInformation(false, step.caption, step.text);
        removeKeptUpdate(m_folder);
        break;
    case queue::UpdateCheckStep::Kind::NewerBuild:
        // Both calls can hold up this function while the user answers, and the entry stays
        // disabled meanwhile.
        if (m_view.askYesNo(step.caption, step.text))
            m_view.download(step.reply);
        break;
    }
    m_automatic = false;
    m_view.setCheckEnabled(true);
    if (step.closeProgram)
        m_view.closeProgram();
    Q_EMIT checkEnded();
}

} // namespace update
