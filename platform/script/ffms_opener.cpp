/*
 * Turns the source requests of a script into facts about pictures, sound and subtitles, and hands
 * out the decoders behind them. A request first gets its FFMS2 index, from memory, from an index
 * file or by indexing; its streams are then opened from that index and entered in a map. An entry
 * outlives its decoder, so a decoder can be closed and later opened again from the entry's facts
 * and the index still in memory. Asking for a stream that open() has not entered gives null or
 * does nothing.
 */
#include "platform/script/ffms_opener.h"

#include "platform/script/subtitle_track.h"

#include <ffms.h>
#include <malloc.h>

#include <QCryptographicHash>
#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <mutex>

extern "C" {
#include <libavutil/pixfmt.h>
}

namespace script {
namespace {

// FFMS2 writes its message into a buffer the caller supplies, so info points into this same
// object. A copy would still point at the original's buffer; declare one locally and pass its info
// by address.
struct ErrorText {
    char buffer[1024] = {};
    FFMS_ErrorInfo info{FFMS_ERROR_SUCCESS, FFMS_ERROR_SUCCESS, int(sizeof buffer), buffer};
    std::string text() const { return buffer[0] ? std::string(buffer) : "unknown failure"; }
};

// FFMS_Init is for the whole process, while openers may be built on several threads at once
// (prepareIndex() builds its own), so the first one runs it and the others wait until it is done.
void initOnce() {
    static std::once_flag once;
    std::call_once(once, [] { FFMS_Init(0, 0); });
}

} // namespace

FfmsOpener::FfmsOpener(const std::atomic<bool>* stop) : m_stop(stop) {
    initOnce();
}

FfmsOpener::~FfmsOpener() {
    // An open still running in the background is waited for and its source collected: dropped, it
    // would leak, and its thread reads an index that is destroyed further down.
    for (auto& [key, v] : m_videos) {
        if (v->opening.valid())
            v->source = v->opening.get();
        if (v->source)
            FFMS_DestroyVideoSource(v->source);
    }
    for (auto& [key, a] : m_audios)
        if (a->source)
            FFMS_DestroyAudioSource(a->source);
    for (auto& [key, index] : m_indexes)
        FFMS_DestroyIndex(index);
}

// An empty name means that no index file is kept. The suffix moves behind the hash: both
// "a.ffindex" and "a" become "a.HASH.ffindex", with the first 16 hex digits of the SHA-1. Hashing
// the absolute path gives a relative path and the same path in full one name.
std::string FfmsOpener::indexFileFor(const std::string& path, const std::string& cacheFile) {
    if (cacheFile.empty())
        return {};
    const QByteArray hash = QCryptographicHash::hash(
                                QFileInfo(QString::fromStdString(path)).absoluteFilePath().toUtf8(),
                                QCryptographicHash::Sha1)
                                .toHex()
                                .left(16);
    std::string name = cacheFile;
    const std::string suffix = ".ffindex";
    if (name.size() > suffix.size() &&
        name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
        name.resize(name.size() - suffix.size());
    return name + "." + hash.toStdString() + suffix;
}

// An index file is a hint: used only when FFMS2 says it belongs to this very file; a new one
// is written beside it under a temporary name and renamed into place.
FFMS_Index* FfmsOpener::index(const std::string& path, const std::string& hint,
                              std::string* error) {
    const std::string cacheFile = indexFileFor(path, hint);
    // Looked up by path alone: a later request with another hint gets the index already in memory,
    // and nothing is read or written for that hint.
    if (const auto it = m_indexes.find(path); it != m_indexes.end())
        return it->second;
    ErrorText e;
    FFMS_Index* idx = cacheFile.empty() ? nullptr : FFMS_ReadIndex(cacheFile.c_str(), &e.info);
    // FFMS_IndexBelongsToFile returns 0 for a match; anything else frees the index, and the null
    // pointer leads into the indexing below.
    if (idx && FFMS_IndexBelongsToFile(idx, path.c_str(), &e.info) != 0) {
        FFMS_DestroyIndex(idx);
        idx = nullptr;
    }
    if (!idx) {
        FFMS_Indexer* indexer = FFMS_CreateIndexer(path.c_str(), &e.info);
        if (!indexer) {
            *error = e.text();
            return nullptr;
        }
        // Sound tracks are left out of an index unless asked for, and openAudio() can only open a
        // track that was indexed.
        FFMS_TrackTypeIndexSettings(indexer, FFMS_TYPE_AUDIO, 1, 0);
        // Handed through FFMS2 as a plain pointer. It may live on the stack because the indexing
        // ends before this function goes on. `last` starts at -1 so that 0 percent is reported
        // too, then holds back repeats.
        struct Watch {
            const std::atomic<bool>* stop;
            const std::function<void(int)>* progress;
            int last = -1;
        } watch{m_stop, m_progress ? &m_progress : nullptr};
        FFMS_SetProgressCallback(
            indexer,
            [](int64_t current, int64_t total, void* data) -> int {
                auto* w = static_cast<Watch*>(data);
                const int percent = total > 0 ? int(current * 100 / total) : 0;
                if (w->progress && percent != w->last) {
                    w->last = percent;
                    (*w->progress)(std::clamp(percent, 0, 100));
                }
                // A value other than 0 makes FFMS2 give up; the indexing then returns null, and
                // the stop flag tells this apart from a real failure.
                return w->stop && w->stop->load() ? 1 : 0;
            },
            &watch);
        // FFMS_DoIndexing2 frees the indexer whether it succeeds or not, so nothing after this may
        // touch or free it.
        idx = FFMS_DoIndexing2(indexer, FFMS_IEH_IGNORE, &e.info);
        if (!idx) {
            *error = m_stop && m_stop->load() ? "indexing was stopped" : e.text();
            return nullptr;
        }
        if (!cacheFile.empty()) {
            const std::string partial = cacheFile + ".partial";
            // Keeping the file is optional: when writing or renaming fails, the index in memory is
            // still used and no error is returned.
            if (FFMS_WriteIndex(partial.c_str(), idx, &e.info) == 0) {
                std::error_code ec;
                std::filesystem::rename(partial, cacheFile, ec);
                if (ec)
                    std::filesystem::remove(partial, ec);
            }
        }
    }
    m_indexes[path] = idx;
    return idx;
}

std::string FfmsOpener::prepareIndex(const std::string& path, const std::string& cacheFile,
                                     const std::atomic<bool>* stop,
                                     const std::function<void(int percent)>& progress) {
    // A throwaway opener shares no state with others, which is what allows any thread. Its index
    // is freed on return, so the index file is the lasting result.
    FfmsOpener opener(stop);
    opener.m_progress = progress;
    std::string error;
    return opener.index(path, cacheFile, &error) ? std::string() : error;
}

// Decoding threads as the machine offers them (FFMS2's automatic count) for a picture that
// plays; one for a look at the first frame (a threaded decoder reads a packet per thread
// before its first frame comes out).
constexpr int kDecoderThreads = 0;
constexpr int kLookThreads = 1;

FFMS_Index* FfmsOpener::knownIndex(const std::string& path) const {
    const auto it = m_indexes.find(path);
    return it == m_indexes.end() ? nullptr : it->second;
}

// Any thread: the index is only read.
FFMS_VideoSource* FfmsOpener::openVideo(const std::string& path, FFMS_Index* index, int track,
                                        int width, int height, std::string* error, int threads) {
    if (!index)
        return nullptr;
    ErrorText e;
    FFMS_VideoSource* source =
        FFMS_CreateVideoSource(path.c_str(), track, index, threads, FFMS_SEEK_NORMAL, &e.info);
    if (!source) {
        *error = e.text();
        return nullptr;
    }
    // Width 0 is the first look, which must see the frames as encoded to learn their size. Later
    // opens fix the output, so a stream that changes size midway still gives frames of the size
    // open() reported. The -1 ends the format list.
    if (width > 0) {
        const int formats[] = {AV_PIX_FMT_YUV420P, -1};
        FFMS_SetOutputFormatV2(source, formats, width, height, FFMS_RESIZER_BICUBIC, &e.info);
    }
    return source;
}

FFMS_AudioSource* FfmsOpener::openAudio(const std::string& path, int track, std::string* error) {
    FFMS_Index* const idx = knownIndex(path);
    if (!idx)
        return nullptr;
    ErrorText e;
    // Times are taken relative to the first video track, so sample 0 falls on the start of the
    // picture even when the sound starts earlier or later.
    FFMS_AudioSource* source =
        FFMS_CreateAudioSource(path.c_str(), track, idx, FFMS_DELAY_FIRST_VIDEO_TRACK, &e.info);
    if (!source) {
        *error = e.text();
        return nullptr;
    }
    FFMS_ResampleOptions* options = FFMS_CreateResampleOptions(source);
    options->SampleFormat = FFMS_FMT_FLT;
    FFMS_SetOutputFormatA(source, options, &e.info);
    FFMS_DestroyResampleOptions(options);
    return source;
}

FfmsVideo* FfmsOpener::video(const std::string& path) {
    const auto it = m_videos.find(path);
    if (it == m_videos.end())
        return nullptr;
    FfmsVideo& v = *it->second;
    // get() blocks until the background open is done and leaves the future invalid, so it runs
    // once per prefetch. If that open failed, the source is still null and is tried once more
    // below, on this thread.
    if (v.opening.valid())
        v.source = v.opening.get();
    std::string error;
    if (!v.source)
        v.source =
            openVideo(path, knownIndex(path), v.track, v.width, v.height, &error, kDecoderThreads);
    return v.source ? &v : nullptr;
}

void FfmsOpener::prefetchVideo(const std::string& path) {
    const auto it = m_videos.find(path);
    if (it == m_videos.end() || it->second->source || it->second->opening.valid())
        return;
    FfmsVideo& v = *it->second;
    // The index is looked up here and the rest is copied into the task, so the worker never
    // touches the maps or the entry. Its error text is dropped: video() sees the null and tries
    // again.
    FFMS_Index* const idx = knownIndex(path);
    v.opening = std::async(
        std::launch::async, [path, idx, track = v.track, width = v.width, height = v.height] {
            std::string error;
            return openVideo(path, idx, track, width, height, &error, kDecoderThreads);
        });
}

FfmsAudio* FfmsOpener::audio(const std::string& path, int track) {
    // The key holds the track as it was asked for, not the one found: a DirectShow source, asked
    // with -1, whose sound is track 1 is kept under "path#-1" with track 1 inside. Callers must
    // pass the number the request used.
    const auto it = m_audios.find(path + "#" + std::to_string(track));
    if (it == m_audios.end())
        return nullptr;
    FfmsAudio& a = *it->second;
    std::string error;
    if (!a.source)
        a.source = openAudio(path, a.track, &error);
    return a.source ? &a : nullptr;
}

void FfmsOpener::closeVideo(const std::string& path) {
    const auto it = m_videos.find(path);
    if (it == m_videos.end())
        return;
    FfmsVideo& v = *it->second;
    // A running open is not cancelled but waited for, and its source is then destroyed like any
    // other.
    if (v.opening.valid())
        v.source = v.opening.get();
    if (v.source) {
        FFMS_DestroyVideoSource(v.source);
        v.source = nullptr;
        // A decoder's many threads leave its freed buffers scattered over the allocator's
        // arenas; given back now, a long merge stays at the resident size of two parts.
        malloc_trim(0);
    }
}

void FfmsOpener::closeAudio(const std::string& path, int track) {
    const auto it = m_audios.find(path + "#" + std::to_string(track));
    if (it != m_audios.end() && it->second->source) {
        FFMS_DestroyAudioSource(it->second->source);
        it->second->source = nullptr;
    }
}

int FfmsOpener::openStreams() const {
    int n = 0;
    for (const auto& [key, v] : m_videos)
        n += v->source || v->opening.valid() ? 1 : 0;
    for (const auto& [key, a] : m_audios)
        n += a->source ? 1 : 0;
    return n;
}

OpenResult FfmsOpener::open(const SourceRequest& request) {
    OpenResult r;
    if (request.kind == SourceKind::Subtitle) {
        std::error_code ec;
        // A subtitle pair may be named without its extension: "a" passes when "a.idx" exists, even
        // with no file "a".
        const bool pair = std::filesystem::exists(request.path + ".idx", ec);
        r.ok = pair || std::filesystem::is_regular_file(request.path, ec);
        if (!r.ok)
            r.error = "the subtitle file is missing";
        return r;
    }
    std::string cacheFile = request.cacheFile;
    if (cacheFile.empty() && request.kind == SourceKind::DirectShow && !m_indexFolder.empty())
        cacheFile = m_indexFolder + "/" + std::filesystem::path(request.path).filename().string() +
                    ".ffindex";
    FFMS_Index* idx = index(request.path, cacheFile, &r.error);
    if (!idx)
        return r;
    if (request.kind == SourceKind::Index) {
        r.ok = true;
        return r;
    }
    ErrorText e;
    const bool wantVideo = request.kind == SourceKind::Video ||
                           (request.kind == SourceKind::DirectShow && request.wantVideo);
    const bool wantAudio = request.kind == SourceKind::Audio ||
                           (request.kind == SourceKind::DirectShow && request.wantAudio);
    if (wantVideo) {
        const auto known = m_videos.find(request.path);
        FfmsVideo* v = known == m_videos.end() ? nullptr : known->second.get();
        if (!v) {
            const int track = FFMS_GetFirstTrackOfType(idx, FFMS_TYPE_VIDEO, &e.info);
            FFMS_VideoSource* source =
                track < 0 ? nullptr
                          : openVideo(request.path, idx, track, 0, 0, &r.error, kLookThreads);
            if (!source) {
                if (r.error.empty())
                    r.error = e.text();
                return r;
            }
            auto made = std::make_unique<FfmsVideo>();
            made->source = source;
            made->track = track;
            const FFMS_VideoProperties* props = FFMS_GetVideoProperties(source);
            // The size comes from a decoded frame, as the stream's properties hold none. `props`
            // belongs to the source and must be read before the source is destroyed.
            const FFMS_Frame* first = FFMS_GetFrame(source, 0, &e.info);
            if (!first) {
                FFMS_DestroyVideoSource(source);
                r.error = e.text();
                return r;
            }
            // 4:2:0 has one colour sample per two pixels each way, so an odd size loses a column
            // or row: 1919 becomes 1918.
            made->width = first->EncodedWidth & ~1;
            made->height = first->EncodedHeight & ~1;
            made->rate = Rate{props->FPSNumerator, props->FPSDenominator};
            made->frames = props->NumFrames;
            // LastTime is where the last frame starts, so one frame's length is added: 100 frames
            // at 25 a second run from 0 to 3.96, and 0.04 more makes 4 seconds.
            made->durationSeconds = props->LastTime - props->FirstTime +
                                    double(props->FPSDenominator) / props->FPSNumerator;
            // The look's decoder goes; the first two pictures (the part that plays first and
            // the next one) open now for playing, in the background, while the script loads on;
            // the others open when read or ahead of their part.
            FFMS_DestroyVideoSource(source);
            made->source = nullptr;
            v = made.get();
            m_videos[request.path] = std::move(made);
            if (m_videos.size() <= 2)
                prefetchVideo(request.path);
        }
        r.video.width = v->width;
        r.video.height = v->height;
        r.video.pixel = PixelKind::Yuv420p;
        if (request.kind == SourceKind::DirectShow) {
            r.video.rate = request.rate;
            // The requested rate replaces the stream's and the length in seconds is kept: 4
            // seconds at 30 a second are 120 frames.
            r.video.frames = std::llround(v->durationSeconds * request.rate.value());
        } else {
            r.video.rate = v->rate;
            r.video.frames = v->frames;
        }
    }
    if (wantAudio) {
        const int asked = request.kind == SourceKind::Audio ? request.track : -1;
        const auto known = m_audios.find(request.path + "#" + std::to_string(asked));
        FfmsAudio* a = known == m_audios.end() ? nullptr : known->second.get();
        if (!a) {
            const int track =
                asked >= 0 ? asked : FFMS_GetFirstTrackOfType(idx, FFMS_TYPE_AUDIO, &e.info);
            std::string why;
            FFMS_AudioSource* source = track < 0 ? nullptr : openAudio(request.path, track, &why);
            if (!source) {
                // Missing sound fails a request for sound, but a DirectShow source goes on without
                // it: no entry is made and r.audio keeps its default.
                if (request.kind == SourceKind::Audio) {
                    r.error = why.empty() ? e.text() : why;
                    return r;
                }
            } else {
                const FFMS_AudioProperties* props = FFMS_GetAudioProperties(source);
                auto made = std::make_unique<FfmsAudio>();
                made->source = source;
                made->track = track;
                made->sampleRate = props->SampleRate;
                made->channels = props->Channels;
                made->samples = props->NumSamples;
                // As with pictures, only the first sound stays open.
                if (!m_audios.empty()) {
                    FFMS_DestroyAudioSource(source);
                    made->source = nullptr;
                }
                a = made.get();
                m_audios[request.path + "#" + std::to_string(asked)] = std::move(made);
            }
        }
        if (a)
            r.audio = AudioFacts{a->sampleRate, a->channels, a->samples};
    }
    if (request.kind == SourceKind::DirectShow && request.wantVideo && m_ownSubtitles) {
        // A subtitle stream that cannot be drawn does not fail the open: the reason goes into
        // ownSubtitleError and ok still becomes true.
        std::string unsupported;
        r.ownSubtitleStream = ownSubtitleStream(request.path, &unsupported);
        if (!unsupported.empty())
            r.ownSubtitleError = "the subtitles of \"" + request.path + "\" are " + unsupported +
                                 ", which cannot be drawn";
    }
    r.ok = true;
    return r;
}

} // namespace script
