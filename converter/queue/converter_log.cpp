#include "converter/queue/converter_log.h"

#include "platform/media/logger.h"

#include <QFile>
#include <QRandomGenerator>
#include <QSaveFile>

namespace queue {

namespace {

constexpr int kBlockBytes = 10000;
constexpr char kHeader[] = "LOG10";
constexpr int kHeaderBytes = 5;

// The key after one plain byte: a 16-bit step that depends on the byte, so every later byte's
// offset depends on everything before it.
quint16 nextKey(quint16 key, quint8 plain) {
    return static_cast<quint16>(key * 75u + plain + 1u);
}

} // namespace

QByteArray scrambleLog(const QByteArray& plain, quint8 key0, quint8 key1) {
    QByteArray out(kHeader, kHeaderBytes);
    out.append(char(key0)).append(char(key1));
    quint16 key = quint16(key0 | key1 << 8);
    out.reserve(out.size() + plain.size());
    for (qsizetype i = 0; i < plain.size(); ++i) {
        const quint8 b = quint8(plain[i]);
        const quint8 position = quint8(i % kBlockBytes);
        out.append(char(quint8(b + (key & 0xFF) + position)));
        key = nextKey(key, b);
    }
    return out;
}

std::optional<QByteArray> unscrambleLog(const QByteArray& scrambled) {
    if (scrambled.size() < kHeaderBytes + 2 || !scrambled.startsWith(kHeader))
        return std::nullopt;
    quint16 key =
        quint16(quint8(scrambled[kHeaderBytes]) | quint8(scrambled[kHeaderBytes + 1]) << 8);
    QByteArray out;
    out.reserve(scrambled.size() - kHeaderBytes - 2);
    for (qsizetype i = kHeaderBytes + 2; i < scrambled.size(); ++i) {
        const qsizetype n = i - kHeaderBytes - 2;
        const quint8 position = quint8(n % kBlockBytes);
        const quint8 b = quint8(quint8(scrambled[i]) - (key & 0xFF) - position);
        out.append(char(b));
        key = nextKey(key, b);
    }
    return out;
}

core::Status copyLogScrambled(const QString& source, const QString& target) {
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return core::fail(QStringLiteral("Cannot read the log %1").arg(source));
    const QByteArray plain = in.readAll();
    in.close();
    const quint32 r = QRandomGenerator::global()->generate();
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly) ||
        out.write(scrambleLog(plain, quint8(r), quint8(r >> 8))) < 0 || !out.commit())
        return core::fail(QStringLiteral("Cannot write the log %1").arg(target));
    QFile::remove(source);
    return {};
}

core::Status startRunLog(const QString& logFile) {
    media::Logger& logger = media::Logger::instance();
    if (auto opened = logger.setLogFile(logFile); !opened.ok())
        return opened;
    logger.setLevel(media::LogLevel::Debug);
    logger.setLibraryLevel(media::LogLevel::Info);
    return {};
}

void stopRunLog() {
    media::Logger& logger = media::Logger::instance();
    logger.setLevel(media::LogLevel::Warning);
    logger.setLibraryLevel(media::LogLevel::Debug);
    (void)logger.setLogFile(QString());
}

void runLogLine(const QString& line) {
    media::Logger::instance().write(media::LogLevel::Debug, line);
}

} // namespace queue
