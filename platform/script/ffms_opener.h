#pragma once
// The real source opener: files through FFMS2 (an index per file, kept beside the index file
// the script names under a name keyed by the source's full path, used only when FFMS2 accepts
// it as belonging to the file, else rebuilt and written atomically), subtitle files checked
// for presence. It keeps the facts of every stream it opened for the clip renderer to read
// from; of the streams themselves, only the first sound and the first two pictures stay open
// after open() (the part that plays first and the one after it), the others are opened when
// they are read, or ahead of their part on a thread of their own (prefetchVideo), and may be
// closed again, so a long merge holds the decoders of the part that plays and the next one,
// not of all of them.
//
// Threads: open() on the loading thread; then the picture accessors (video, prefetchVideo,
// closeVideo) on one thread at a time and the sound accessors (audio, closeAudio) on one thread
// at a time, the two kinds possibly at once; the object outlives every renderer that uses it.

#include "platform/script/source_opener.h"

#include <atomic>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <string>

struct FFMS_VideoSource;
struct FFMS_AudioSource;
struct FFMS_Index;

namespace script {

struct FfmsVideo {
    FFMS_VideoSource* source = nullptr;     // null while closed
    std::future<FFMS_VideoSource*> opening; // valid while prefetchVideo's open runs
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

    // The folder where the run keeps its indexes, each as the source's file name +
    // ".ffindex" (the name its scripts give FFIndex). A DirectShow source, which names no index,
    // uses the one kept there when it belongs to the file, so a file indexed before its script
    // loads is not indexed again. Empty (the default): such sources are indexed in memory.
    void setIndexFolder(std::string folder) { m_indexFolder = std::move(folder); }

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

    // Starts opening a closed picture stream on a thread of its own, so that the part that
    // plays next finds its decoder ready; video() waits for it. Nothing when open or unknown.
    void prefetchVideo(const std::string& path);
    // Frees a stream's decoder and buffers while its part of the clip does not play; its
    // facts stay, and the accessors above open it again when it is asked for.
    void closeVideo(const std::string& path);
    void closeAudio(const std::string& path, int track);
    // How many streams are open now, or being opened ahead (for tests).
    int openStreams() const;

private:
    FFMS_Index* index(const std::string& path, const std::string& cacheFile, std::string* error);
    // A decoder of `threads` threads (0: automatic), giving `width` x `height` YUV 4:2:0 when
    // width > 0. Any thread.
    static FFMS_VideoSource* openVideo(const std::string& path, FFMS_Index* index, int track,
                                       int width, int height, std::string* error, int threads);
    FFMS_Index* knownIndex(const std::string& path) const;
    FFMS_AudioSource* openAudio(const std::string& path, int track, std::string* error);

    const std::atomic<bool>* m_stop = nullptr;
    std::function<void(int percent)> m_progress;
    bool m_ownSubtitles = false;
    std::string m_indexFolder;
    std::map<std::string, FFMS_Index*> m_indexes;
    std::map<std::string, std::unique_ptr<FfmsVideo>> m_videos;
    std::map<std::string, std::unique_ptr<FfmsAudio>> m_audios;
};

} // namespace script
