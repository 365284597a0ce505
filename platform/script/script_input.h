#pragma once
// The encoder's way into the converter's scripts: a resolver that answers only for script
// files the run wrote itself ("~temp" + number + ".avs" directly inside the private temporary
// folder), loads them with the FFMS2 opener and serves their frames (YUV 4:2:0 as rendered,
// or BGRA at the asked size when a hook draws on them) and sound (interleaved s16) as program-fed
// input. Any other name, a user's own ".avs" file among them, is left to be opened as a plain file.
//
// A script whose try block failed is refused with the reason it caught, so the task fails
// instead of converting the message clip.
//
// Threads: resolve() on the preparing thread; the sources it returns on the job's thread.

#include "platform/media/encoder.h"

#include <QString>

#include <atomic>
#include <functional>
#include <memory>

namespace script {

class ScriptInputResolver final : public media::InputResolver {
public:
    explicit ScriptInputResolver(QString scriptFolder);

    std::optional<core::Result<media::ResolvedInput>> resolve(const QString& name) override;

    // True when `name` is a script this resolver reads (the rule above).
    bool isRunScript(const QString& name) const;

    // Stop-all: indexing under way stops and its script fails; later scripts fail at once until
    // allowIndexing() (the next run's start). Any thread.
    void stopIndexing() { m_stop->store(true); }
    void allowIndexing() { m_stop->store(false); }

    // Whether the scripts' DirectShow sources show the files' own subtitles (the user's hide
    // setting turned round), for the scripts resolved from now on. Any thread.
    void setOwnSubtitles(bool show) { m_ownSubtitles->store(show); }

private:
    QString m_folder;
    std::shared_ptr<std::atomic<bool>> m_stop = std::make_shared<std::atomic<bool>>(false);
    std::shared_ptr<std::atomic<bool>> m_ownSubtitles = std::make_shared<std::atomic<bool>>(true);
};

// Makes (or finds ready) the index of `file` that a script naming `cacheFile` reads, before the
// script is loaded: the run does this outside its preparation lock. `progress` gets 0..100
// while indexing runs; `stop` ends it. Any thread.
core::Status prepareIndexFile(const QString& file, const QString& cacheFile,
                              const std::function<void(int percent)>& progress,
                              const std::atomic<bool>& stop);

} // namespace script
