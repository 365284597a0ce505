#pragma once
// The media libraries' log: FFmpeg's messages (and lines the layer adds) go to a callback
// and/or a file. One logger for the process, because FFmpeg's log is process-wide; each job's
// own lines come through its logLine signal as well.

#include "platform/core/result.h"
#include "platform/media/encoder.h"

#include <QString>

#include <functional>

namespace media {

class Logger {
public:
    using Callback = std::function<void(LogLevel level, const QString& line)>;

    // Installs the logger into FFmpeg on first use.
    static Logger& instance();

    // Messages less important than level are dropped. Takes effect at once, also for jobs
    // that are running.
    void setLevel(LogLevel level);
    LogLevel level() const;
    // A further limit for the libraries' own messages (FFmpeg's), which at debug level come
    // once per packet: they pass only when they pass both limits. Debug (the default) adds no
    // limit. Takes effect at once.
    void setLibraryLevel(LogLevel level);
    LogLevel libraryLevel() const;
    // Called on whatever thread logs, one line at a time; it must not block and must not log
    // itself. An empty callback removes it.
    void setCallback(Callback callback);
    // Appends lines to the file (UTF-8, created when missing); an empty path closes it.
    core::Status setLogFile(const QString& path);
    void write(LogLevel level, const QString& line);

private:
    Logger();
    struct State;
    State* m_state;
};

} // namespace media
