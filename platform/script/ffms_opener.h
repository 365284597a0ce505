#pragma once
// The real source opener: files through FFMS2 (an index per file, kept beside the index file
// the script names under a name keyed by the source's full path, used only when FFMS2 accepts
// it as belonging to the file, else rebuilt and written atomically), subtitle files checked
// for presence. It keeps every stream it opened for the
// clip renderer to read from.
//
// Threads: open() on the loading thread; the stream accessors on one thread at a time (the
// renderer's lock); the object outlives every renderer that uses it.

#include "platform/script/source_opener.h"

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <string>

struct FFMS_VideoSource;
struct FFMS_AudioSource;
struct FFMS_Index;

namespace script {

struct FfmsVideo {
    FFMS_VideoSource* source = nullptr;
    int width = 0;
    int height = 0;
    Rate rate;
    int64_t frames = 0;
    double durationSeconds = 0;
};

struct FfmsAudio {
    FFMS_AudioSource* source = nullptr; // float interleaved output
    int sampleRate = 0;
    int channels = 0;
    int64_t samples = 0;
};

class FfmsOpener final : public SourceOpener {
public:
    // `stop`, when given, is read while a file is indexed: true stops the indexing and fails
    // the open. It must outlive the opener.
    explicit FfmsOpener(const std::atomic<bool>* stop = nullptr);
    ~FfmsOpener() override;
    FfmsOpener(const FfmsOpener&) = delete;
    FfmsOpener& operator=(const FfmsOpener&) = delete;

    OpenResult open(const SourceRequest& request) override;

    // Whether a file opened as DirectShow input shows its own subtitles (its default subtitle
    // stream, else its first), as the system's filter does unless the user hides them.
    void setOwnSubtitles(bool show) { m_ownSubtitles = show; }

    // Makes (or finds ready) the index of `path` that a script naming `cacheFile` reads, so
    // that loading the script later does not index. `progress` (may be null) gets 0..100 while
    // indexing runs; `stop` (may be null) ends it. Returns an empty text, or why not. Any thread.
    static std::string prepareIndex(const std::string& path, const std::string& cacheFile,
                                    const std::atomic<bool>* stop,
                                    const std::function<void(int percent)>& progress);

    // Where the index of `path` is kept for the script's index name `cacheFile`: its folder,
    // its name and a hash of the full source path (two sources of one name never share one).
    static std::string indexFileFor(const std::string& path, const std::string& cacheFile);

    // The streams open() made, or nullptr; owned by this object.
    FfmsVideo* video(const std::string& path);
    FfmsAudio* audio(const std::string& path, int track);

private:
    FFMS_Index* index(const std::string& path, const std::string& cacheFile, std::string* error);

    const std::atomic<bool>* m_stop = nullptr;
    std::function<void(int percent)> m_progress;
    bool m_ownSubtitles = false;
    std::map<std::string, FFMS_Index*> m_indexes;
    std::map<std::string, std::unique_ptr<FfmsVideo>> m_videos;
    std::map<std::string, std::unique_ptr<FfmsAudio>> m_audios;
};

} // namespace script
