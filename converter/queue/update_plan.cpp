/*
 * Reads the replies of the update check and the promotion, and does the arithmetic of a download
 * in pieces. decideUpdateReply() runs parseUpdateReply() and turns its outcome, unreadable, not
 * newer or newer, into what the user is shown. planUpdatePieces(), updatePieceFileName() and
 * resumePoint() have to stay in step with each other and with UpdateManifest, because a piece file
 * does not record which range it holds.
 */
#include "converter/queue/update_plan.h"

#include "platform/http/http_client.h"
#include "platform/ini/ini_document.h"
#include "texts/text_format.h"
#include "texts/texts.h"

#include <QUrl>

namespace queue {

namespace {

// The text of field key ("&s=") up to the next "&" (or stop, when given and found first).
std::optional<QString> field(const QString& reply, const QString& key, const QString& stop = {}) {
    // The key carries its "&" and "=", so "&s=" is not found inside a longer name such as "&abs=".
    // A missing key gives nullopt, a key without a value an empty text.
    const qsizetype at = reply.indexOf(key);
    if (at < 0)
        return std::nullopt;
    const qsizetype from = at + key.size();
    // stop serves values that contain "&" themselves: in "&u=A?x=1&y=2&s=500" the stop "&s="
    // yields "A?x=1&y=2", where the next "&" would cut it to "A?x=1". Without a match for stop,
    // the next "&" ends the value after all.
    qsizetype end = stop.isEmpty() ? -1 : reply.indexOf(stop, from);
    if (end < 0)
        end = reply.indexOf(u'&', from);
    return end < 0 ? reply.mid(from) : reply.mid(from, end - from);
}

} // namespace

core::Result<UpdateReply> parseUpdateReply(const QString& body, int currentBuild) {
    const qsizetype end = body.indexOf(QLatin1String("|END|"));
    const QString reply = end < 0 ? body : body.left(end);
    UpdateReply r;
    bool ok = false;
    r.build = reply.mid(2, 8).toInt(&ok);
    // The length test is needed besides ok: "xx123" converts to 123 without an error although the
    // build has too few digits.
    if (!ok || reply.size() < 10)
        return core::fail(QStringLiteral("The update reply names no build"));
    r.closeProgram = reply.contains(QLatin1String("&j=1"));
    // Such a reply may lack address and size, so it returns before they are read. closeProgram is
    // set above because it counts for these replies too.
    if (!isNewerBuild(r, currentBuild))
        return r;
    r.url = field(reply, QStringLiteral("&u="), QStringLiteral("&s=")).value_or(QString());
    if (!http::isWebAddress(r.url))
        return core::fail(QStringLiteral("The update reply names no web address"));
    const qlonglong size = field(reply, QStringLiteral("&s=")).value_or(QString()).toLongLong(&ok);
    if (!ok || size <= 0)
        return core::fail(QStringLiteral("The update reply names no size"));
    r.size = size;
    const int threads = field(reply, QStringLiteral("&tc=")).value_or(QString()).toInt(&ok);
    // A missing, unreadable or out-of-range count becomes the default and is not clamped: 17 gives
    // 5, not 16.
    r.threads =
        ok && threads >= 1 && threads <= kMaxUpdateThreads ? threads : kDefaultUpdateThreads;
    const QString digest = field(reply, QStringLiteral("&h=")).value_or(QString()).toLower();
    if (digest.size() == 64 && std::all_of(digest.begin(), digest.end(), [](QChar c) {
            return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f');
        }))
        r.sha256 = digest;
    return r;
}

// An equal build is not newer.
bool isNewerBuild(const UpdateReply& reply, int currentBuild) {
    return reply.build > currentBuild;
}

// Keeps no memory of earlier checks, so the caller has to pass in whether the one retry has been
// used.
UpdateCheckStep decideUpdateReply(const QString& body, bool automatic, bool retriedBefore,
                                  int currentBuild, const QString& applicationTitle) {
    UpdateCheckStep step;
    step.caption = applicationTitle + QStringLiteral(" - ") + texts::tx("Dialog", "Update");
    const auto reply = parseUpdateReply(body, currentBuild);
    // On this path reply and closeProgram keep their defaults.
    if (!reply) {
        step.kind = UpdateCheckStep::Kind::NetworkError;
        step.showBox = !automatic;
        step.text = texts::formatText(texts::tx("Dialog", "NetworkErr"), {QStringLiteral("\n\n")});
        step.retry = !retriedBefore;
        return step;
    }
    step.reply = *reply;
    step.closeProgram = reply->closeProgram;
    if (!isNewerBuild(*reply, currentBuild)) {
        step.kind = UpdateCheckStep::Kind::Latest;
        step.showBox = !automatic;
        step.text = texts::tx("Dialog", "LasterVer");
        return step;
    }
    step.kind = UpdateCheckStep::Kind::NewerBuild;
    // Shown on automatic checks as well, unlike the other two outcomes.
    step.showBox = true;
    step.text = texts::formatText(texts::tx("Dialog", "NewVer"), {applicationTitle});
    return step;
}

std::vector<UpdatePiece> planUpdatePieces(int64_t size, int threads) {
    std::vector<UpdatePiece> pieces;
    if (size <= 0)
        return pieces;
    // The early return above guarantees size is at least 1, which std::clamp needs for a valid
    // range. A thread count of 0 or less gives one piece.
    const int64_t count = std::clamp<int64_t>(threads, 1, size);
    const int64_t length = size / count;
    // The last piece takes the remainder of the division: 10 bytes in 3 pieces give 0 to 2, 3 to 5
    // and 6 to 9.
    for (int64_t n = 1; n <= count; ++n)
        pieces.push_back({int(n), (n - 1) * length, n == count ? size - 1 : n * length - 1});
    return pieces;
}

// Size 1000 and piece 2 give "10002.tmp".
QString updatePieceFileName(const QString& folder, int64_t size, int number) {
    return folder + QString::number(size) + QString::number(number) + QStringLiteral(".tmp");
}

// One stored byte gives file position 0, the same as an empty file. Complete and too long both
// return nullopt, so a caller that must tell them apart compares the sizes itself.
std::optional<ResumePoint> resumePoint(const UpdatePiece& piece, int64_t fileSize) {
    if (fileSize <= 0)
        return ResumePoint{piece.first, 0};
    if (fileSize >= piece.length())
        return std::nullopt;
    return ResumePoint{piece.first + fileSize - 1, fileSize - 1};
}

// Section and key names must match those in fromText(), or stored downloads are no longer
// recognised.
QString UpdateManifest::toText() const {
    ini::IniDocument doc;
    const QString s = QStringLiteral("Download");
    doc.setValue(s, u"Url", url);
    doc.setValue(s, u"Size", QString::number(size));
    doc.setValue(s, u"Count", QString::number(count));
    doc.setValue(s, u"Validator", validator);
    doc.setValue(s, u"Complete", complete ? u"1" : u"0");
    return doc.text();
}

std::optional<UpdateManifest> UpdateManifest::fromText(const QString& text) {
    const ini::IniDocument doc = ini::IniDocument::fromText(text, ini::Encoding::Utf8);
    const QString s = QStringLiteral("Download");
    UpdateManifest m;
    bool okSize = false, okCount = false;
    m.url = doc.value(s, u"Url").value_or(QString());
    m.size = doc.value(s, u"Size").value_or(QString()).toLongLong(&okSize);
    m.count = doc.value(s, u"Count").value_or(QString()).toInt(&okCount);
    m.validator = doc.value(s, u"Validator").value_or(QString());
    m.complete = doc.value(s, u"Complete").value_or(QString()) == QLatin1String("1");
    // Address, size and count are required because sameDownload() compares them. The validator may
    // be empty, and a missing Complete reads as not complete.
    if (m.url.isEmpty() || !okSize || !okCount)
        return std::nullopt;
    return m;
}

// The validator is left out because it is known only once the server has answered; run() compares
// it then.
bool UpdateManifest::sameDownload(const QString& u, int64_t s, int c) const {
    return url == u && size == s && count == c;
}

QString updateSpeedText(int64_t bytesPerSecond, const QString& resumeText) {
    constexpr int64_t kMB = 1054729; // 1027 squared
    constexpr int64_t kKB = 1027;
    // At 1054728 B/s the text is "1026 KB/s", one byte more makes it "1.00 MB/s". The KB figure is
    // padded to three places, which keeps the label's width steadier.
    if (bytesPerSecond > kMB - 1)
        return QStringLiteral("  - %1 [ %2 MB/s ]")
            .arg(resumeText)
            .arg(double(bytesPerSecond) / double(kMB), 0, 'f', 2);
    return QStringLiteral("  - %1 [ %2 KB/s ]").arg(resumeText).arg(bytesPerSecond / kKB, 3);
}

std::optional<PromotionReply> parsePromotionReply(const QString& body) {
    if (!body.startsWith(QLatin1String("|OK|")))
        return std::nullopt;
    const QStringList parts = body.mid(4).split(u'|');
    // "|OK|caption|" passes with an empty address and ends up without a picture; "|OK|caption" has
    // one part and is refused.
    if (parts.size() < 2)
        return std::nullopt;
    PromotionReply r;
    r.caption = parts[0];
    r.pictureUrl = parts[1];
    r.shown = r.caption != QString::fromUtf8("不显示");
    // Only the extension of the address's path counts; its name is never used for the file.
    const QString path = QUrl(r.pictureUrl).path().toLower();
    // The path was taken without its query, so "a.png?x=.gif" counts as ".png". When nothing
    // matches, the file name stays empty and the tag stays 100.
    for (const char* ext : {".gif", ".png", ".jpg"}) {
        if (http::isWebAddress(r.pictureUrl) && path.endsWith(QLatin1String(ext))) {
            r.pictureFileName = QStringLiteral("promotion") + QLatin1String(ext);
            r.bannerTag = QLatin1String(ext) == QLatin1String(".gif") ? 101 : 100;
        }
    }
    return r;
}

} // namespace queue
