/*
 * Routes FFmpeg's process-wide log and the layer's own lines through one filter to a callback, a
 * file or, failing both, stderr. FFmpeg calls avCallback(), which joins message parts into whole
 * lines and hands them to write(), the same entry the layer uses. Levels are atomics read without
 * a lock; the callback and the file share one mutex.
 */
#include "platform/media/logger.h"

#include "platform/media/av_common.h"

#include <QDateTime>
#include <QFile>

#include <atomic>
#include <cstdio>
#include <mutex>

namespace media {

struct Logger::State {
    std::atomic<int> level{int(LogLevel::Warning)};
    std::atomic<int> libraryLevel{int(LogLevel::Debug)};
    std::mutex mutex;
    Callback callback;
    QFile file;
};

namespace {

LogLevel fromAv(int level) {
    // FFmpeg's numbers grow with verbosity, so a level between two limits takes the less important
    // name: fatal counts as Error, verbose as Debug.
    if (level <= AV_LOG_ERROR)
        return LogLevel::Error;
    if (level <= AV_LOG_WARNING)
        return LogLevel::Warning;
    if (level <= AV_LOG_INFO)
        return LogLevel::Info;
    return LogLevel::Debug;
}

int toAv(LogLevel level) {
    switch (level) {
    case LogLevel::Quiet:
        return AV_LOG_QUIET;
    case LogLevel::Error:
        return AV_LOG_ERROR;
    case LogLevel::Warning:
        return AV_LOG_WARNING;
    case LogLevel::Info:
        return AV_LOG_INFO;
    case LogLevel::Debug:
        return AV_LOG_DEBUG;
    }
    return AV_LOG_WARNING;
}

void avCallback(void* avcl, int level, const char* fmt, va_list args) {
    Logger& logger = Logger::instance();
    // Filtering comes first because formatting each dropped message would be costly at packet
    // rate.
    if (level > toAv(logger.level()) || level > toAv(logger.libraryLevel()))
        return;
    // FFmpeg sends a line in parts; each thread assembles its own.
    thread_local int printPrefix = 1;
    thread_local QByteArray pending;
    char buf[1024];
    va_list copy;
    va_copy(copy, args);
    av_log_format_line2(avcl, level, fmt, copy, buf, sizeof buf, &printPrefix);
    va_end(copy);
    pending += buf;
    // An unfinished line waits for this thread's next part: "a" and then "b\n" reach write() as
    // "ab".
    if (!pending.endsWith('\n'))
        return;
    pending.chop(1);
    logger.write(fromAv(level), QString::fromUtf8(pending));
    pending.clear();
}

} // namespace

Logger::Logger() : m_state(new State) {}

Logger& Logger::instance() {
    // The object is deliberately left undeleted by this code, so FFmpeg can still log while other
    // statics are destroyed at exit.
    static Logger* logger = [] {
        auto* l = new Logger;
        av_log_set_callback(avCallback);
        return l;
    }();
    return *logger;
}

void Logger::setLevel(LogLevel level) {
    m_state->level = int(level);
}

LogLevel Logger::level() const {
    return LogLevel(m_state->level.load());
}

void Logger::setLibraryLevel(LogLevel level) {
    m_state->libraryLevel = int(level);
}

LogLevel Logger::libraryLevel() const {
    return LogLevel(m_state->libraryLevel.load());
}

void Logger::setCallback(Callback callback) {
    std::lock_guard lock(m_state->mutex);
    m_state->callback = std::move(callback);
}

core::Status Logger::setLogFile(const QString& path) {
    std::lock_guard lock(m_state->mutex);
    // The old file is closed before the new one is tried, so a failed open leaves file logging
    // off.
    m_state->file.close();
    if (path.isEmpty())
        return {};
    m_state->file.setFileName(path);
    if (!m_state->file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text))
        return core::fail(QStringLiteral("cannot open the log file \"%1\": %2")
                              .arg(path, m_state->file.errorString()));
    return {};
}

void Logger::write(LogLevel level, const QString& line) {
    if (int(level) > m_state->level.load() || level == LogLevel::Quiet)
        return;
    std::lock_guard lock(m_state->mutex);
    // The mutex is not recursive and is held during the call, which is why a callback that logs
    // would deadlock.
    if (m_state->callback)
        m_state->callback(level, line);
    if (m_state->file.isOpen()) {
        m_state->file.write(QDateTime::currentDateTime()
                                .toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz "))
                                .toUtf8() +
                            line.toUtf8() + '\n');
        m_state->file.flush();
    }
    if (!m_state->callback && !m_state->file.isOpen() && level <= LogLevel::Error)
        std::fprintf(stderr, "%s\n", line.toUtf8().constData());
}

} // namespace media
