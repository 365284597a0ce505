#pragma once
// The rules of the update check and download, without network or windows: the check's reply,
// the pieces of the download with their byte ranges and file names, resuming a piece, the
// manifest that says which download the pieces belong to, the speed label, and the promotion
// picture's reply. Pure functions; the download itself goes through platform/http.
//
// The installer is the maker's Windows program: it is kept, never run or opened.

#include "platform/core/result.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace queue {

inline constexpr int kDefaultUpdateThreads = 5;
inline constexpr int kMaxUpdateThreads = 16;

// The check's reply, cut before the first "|END|".
struct UpdateReply {
    int build = 0;                       // characters 3 to 10: the newest build date, yyyymmdd
    QString url;                         // "&u=": the installer's address
    int64_t size = 0;                    // "&s=": the installer's size in bytes
    int threads = kDefaultUpdateThreads; // "&tc=", 1 to 16 (else 5)
    bool closeProgram = false;           // "&j=1"
    QString sha256; // "&h=": optional digest, lower-case hex; empty when not sent
};

// A reply whose build is not a number is a network error. A newer build's reply must also
// name a web address and a positive size.
core::Result<UpdateReply> parseUpdateReply(const QString& body, int currentBuild);
bool isNewerBuild(const UpdateReply& reply, int currentBuild);

// What the check's reply leads to. A reply that cannot be read is a network error: its box
// shows only on a manual check, and one automatic retry follows per run of the program.
struct UpdateCheckStep {
    enum class Kind { NetworkError, Latest, NewerBuild } kind = Kind::NetworkError;
    bool showBox = false;
    QString caption; // application title + " - " + Dialog/Update
    QString text;
    bool retry = false;        // check again, automatically
    bool closeProgram = false; // "&j=1"
    UpdateReply reply;
};
UpdateCheckStep decideUpdateReply(const QString& body, bool automatic, bool retriedBefore,
                                  int currentBuild, const QString& applicationTitle);

// One piece of the download: bytes first..last of the installer, 1-based number n.
struct UpdatePiece {
    int number = 1;
    int64_t first = 0;
    int64_t last = 0;
    int64_t length() const { return last - first + 1; }
};
// Piece n covers (n − 1) × length … n × length − 1 with length = size ÷ threads; the last
// piece runs to the end. Never more pieces than bytes.
std::vector<UpdatePiece> planUpdatePieces(int64_t size, int threads);
// The piece's file: folder (with a trailing '/') + the size in decimal + n + ".tmp".
QString updatePieceFileName(const QString& folder, int64_t size, int number);

// Where a piece continues when its file holds fileSize bytes: the last stored byte is fetched
// again (the range starts at first + fileSize − 1 and the file is written from fileSize − 1).
// nullopt when the piece is complete or the file is longer than the piece.
struct ResumePoint {
    int64_t rangeFirst = 0;
    int64_t filePosition = 0;
};
std::optional<ResumePoint> resumePoint(const UpdatePiece& piece, int64_t fileSize);

// What the pieces on disk belong to. Pieces are merged or resumed only when the manifest
// beside them matches the reply's address, size and piece count (and, on resume, the answer's
// validator); an installer of the announced size is kept only when the manifest marks it
// complete for the same address, size and validator.
struct UpdateManifest {
    QString url;
    int64_t size = 0;
    int count = 0;
    QString validator; // ETag or Last-Modified of the first answer
    bool complete = false;

    QString toText() const;
    static std::optional<UpdateManifest> fromText(const QString& text);
    bool sameDownload(const QString& url, int64_t size, int count) const;
};

// The label's speed part: above 1054728 B/s "  - %s [ %.2f MB/s ]" with 1054729 B per MB, else
// "  - %s [ %3d KB/s ]" with 1027 B per KB; resumeText is "[Resume]" or empty.
QString updateSpeedText(int64_t bytesPerSecond, const QString& resumeText);

// The promotion reply "|OK|caption|address|": shown false for the caption "不显示". The picture
// is saved under a fixed name with its address's extension when that is ".gif", ".png" or
// ".jpg" (else there is no picture); the banner's tag is 101 for a ".gif", else 100.
struct PromotionReply {
    QString caption;
    QString pictureUrl;
    bool shown = true;
    QString pictureFileName; // "promotion.gif" and the like; empty: no picture
    int bannerTag = 100;
};
std::optional<PromotionReply> parsePromotionReply(const QString& body);
inline constexpr int64_t kMaxPromotionBytes = 2 * 1024 * 1024;

} // namespace queue
