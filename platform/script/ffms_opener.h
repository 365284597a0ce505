#pragma once
// The real source opener: files through FFMS2 (an index per file, kept beside the index file
// the script names under a name keyed by the source's full path, used only when FFMS2 accepts
// it as belonging to the file, else rebuilt and written atomically), subtitle files checked
// for presence. It keeps the facts of every stream it opened for the clip renderer to read
// from; of the streams themselves, only the first of each kind stays open after open() (the
// part that plays first), the others are opened when they are read and may be closed again,
// so a long merge holds the decoders of the parts that play, not of all of them.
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
    FFMS_VideoSource* source = nullptr; // null while closed
    int track = -1;
    int width = 0;
    int height = 0;
    Rate rate;
    int64_t frames = 0;
    double durationSeconds = 0;
};

struct FfmsAudio {
    FFMS_AudioSource* source = nullptr; // float interleaved output; null while closed
    int track = -1;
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

    // The streams open() made, opened again when closed, or nullptr (never made, or it cannot
    // be opened again); owned by this object.
    FfmsVideo* video(const std::string& path);
    FfmsAudio* audio(const std::string& path, int track);

    // Frees a stream's decoder and buffers while its part of the clip does not play; its
    // facts stay, and the accessors above open it again when it is asked for.
    void closeVideo(const std::string& path);
    void closeAudio(const std::string& path, int track);
    // How many streams are open now (for tests).
    int openStreams() const;

private:
    FFMS_Index* index(const std::string& path, const std::string& cacheFile, std::string* error);
    FFMS_VideoSource* openVideo(const std::string& path, int track, int width, int height,
                                std::string* error);
    FFMS_AudioSource* openAudio(const std::string& path, int track, std::string* error);

    const std::atomic<bool>* m_stop = nullptr;
    std::function<void(int percent)> m_progress;
    bool m_ownSubtitles = false;
    std::map<std::string, FFMS_Index*> m_indexes;
    std::map<std::string, std::unique_ptr<FfmsVideo>> m_videos;
    std::map<std::string, std::unique_ptr<FfmsAudio>> m_audios;
};

} // namespace script
