// probeMediaFile(): the probing rules over the real libraries, MediaInfo and the media
// engine's decoder.

#include "converter/queue/media_probe.h"
#include "platform/media/decoder.h"
#include "platform/mediainfo/media_facts.h"

#include <QFileInfo>

namespace queue {

// The task is written to before the decoder opens the file, so a failed result does not mean an
// unchanged task.
core::Result<ProbeResult> probeMediaFile(const QString& path, OutFileSet& task) {
    const bool exists = QFileInfo(path).isFile();
    mediainfo::MediaFacts facts;
    bool factsOpen = false;
    if (exists) {
        factsOpen = facts.open(path).ok();
        if (factsOpen)
            facts.setComplete(false);
    }
    // Captures facts and factsOpen by reference, so it must not outlive this call. The kind is
    // converted by number, which ties the values of InfoKind to those of mediainfo::StreamKind.
    const MediaInfoLookup lookup = [&](InfoKind kind, int stream, const QString& parameter) {
        return factsOpen
                   ? facts.get(static_cast<mediainfo::StreamKind>(int(kind)), stream, parameter)
                   : QString();
    };
    // A file the library cannot read takes the defaults; a missing one is left alone.
    bool librarySize = true;
    if (exists)
        librarySize = applyMediaInfo(task, lookup);

    media::Decoder decoder;
    // The decoder's own message is preferred; the result's error text stands in when that is
    // empty.
    if (auto opened = decoder.open(path); !opened.ok())
        return core::fail(QStringLiteral("%1: %2").arg(
            path, decoder.lastError().isEmpty() ? opened.errorText() : decoder.lastError()));
    DecoderFacts d;
    d.formatName = decoder.formatName();
    d.forcedFormat = decoder.forcedFormat();
    d.durationUs = decoder.durationUs();
    for (const media::StreamFacts& s : decoder.streams()) {
        DecoderStream ds;
        ds.index = s.index;
        switch (s.kind) {
        case media::StreamKind::Video:
            ds.type = u'v';
            break;
        case media::StreamKind::Audio:
            ds.type = u'a';
            break;
        case media::StreamKind::Subtitle:
            ds.type = u's';
            break;
        default:
            // Other kinds are kept under a letter of their own, which the searches for 'v', 'a'
            // and 's' pass over.
            ds.type = u'o';
            break;
        }
        ds.codecText = s.codecText;
        ds.channels = s.channels;
        ds.width = s.width;
        ds.height = s.height;
        ds.rotation = s.rotation;
        d.streams.push_back(ds);
    }
    applyDecoderFacts(task, d, path, librarySize);

    ProbeResult result;
    // Set before audioLanguages(), which overwrites it only with a usable duration; otherwise the
    // task's duration stands.
    result.lengthUs = task.IFP_IOFileDuration;
    result.formatName = d.formatName;
    QStringList languages;
    // When the library did not open the file the list stays empty, and the track texts consist of
    // codec details alone.
    if (exists && factsOpen)
        languages = audioLanguages(lookup, decoder.audioStreamCount(), result.lengthUs);
    result.audioList = audioTrackTexts(languages, d);
    return result;
}

} // namespace queue
