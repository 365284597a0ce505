#pragma once
// The update download: the installer fetched in parallel byte ranges into piece files beside a
// manifest, resumed when the manifest matches, merged and checked (exact size, every piece a
// whole 206 answer for its range, one validator, "MZ" at the start, the SHA-256 when an https
// reply names one) and kept as "update.exe" with mode 0644. It is the maker's Windows
// installer: nothing here runs, opens or marks it executable.
//
// run() blocks its caller and runs one thread per piece, each with its own HTTP client;
// progress is called from those threads.

#include "converter/queue/update_plan.h"
#include "platform/http/http_client.h"

#include <QString>

#include <atomic>
#include <functional>

namespace queue {

struct UpdateOutcome {
    bool done = false;
    QString file;               // the kept installer when done
    bool digestChecked = false; // else only its size and ranges were
    bool resumed = false;       // pieces of an earlier attempt were continued
    bool reused = false;        // a complete earlier download was taken as it is
    QString error;
};

class UpdateDownloader {
public:
    // folder: the update folder (created when missing), with a trailing '/'.
    UpdateDownloader(QString folder, http::ClientOptions options);

    // progress: bytes on disk over all pieces, from the piece threads.
    UpdateOutcome run(const UpdateReply& reply, std::atomic<bool>* cancel = nullptr,
                      const std::function<void(int64_t bytes)>& progress = {});

    // True when run() would continue pieces of an earlier attempt at this reply's download
    // (its manifest matches and a piece file is there).
    bool willResume(const UpdateReply& reply) const;

    QString installerPath() const { return m_folder + QStringLiteral("update.exe"); }
    QString manifestPath() const { return m_folder + QStringLiteral("download.ini"); }

private:
    void removePieces(const UpdateReply& reply, int count) const;

    QString m_folder;
    http::ClientOptions m_options;
};

} // namespace queue
