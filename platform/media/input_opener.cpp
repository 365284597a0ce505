/*
 * Turns an input name into either an opened FFmpeg demuxer or a set of program-fed sources. The
 * resolver gets the first say; what it answers decides whether FFmpeg reads a byte stream, a url
 * of the resolver's or a local file. DemuxInput owns everything acquired on the way, so each early
 * error return releases it. The rotation helper works on a stream of a context opened this way.
 */
#include "platform/media/input_opener.h"

#include "platform/media/byte_source_io.h"

#include <QFile>

#include <cmath>

extern "C" {
#include <libavutil/display.h>
}

namespace media::detail {

DemuxInput::~DemuxInput() {
    // Members are destroyed after this body has run, so without the explicit reset the format
    // context would still be open when its I/O context is freed.
    ic.reset();
    freeByteSourceIo(avio);
}

core::Result<OpenedInput> openNamedInput(const QString& name, const QString& forcedFormat,
                                         InputResolver* resolver, const QString& label) {
    OpenedInput opened;
    auto demux = std::make_unique<DemuxInput>();
    QString url = name;
    QString format = forcedFormat;
    bool plain = true;
    if (resolver) {
        // An empty answer means the name is treated as a plain file; an answer that holds an error
        // ends the opening.
        if (auto resolved = resolver->resolve(name)) {
            if (!resolved->ok())
                return core::fail(QStringLiteral("%1: %2").arg(label, resolved->errorText()));
            const ResolvedInput& r = resolved->value();
            // demux stays null on this path, so a caller has to look at program before it touches
            // demux.
            if (r.frames || r.pcm) {
                opened.program = r;
                return opened;
            }
            plain = false;
            opened.resolved = r;
            url = r.url;
            demux->bytes = r.bytes;
            if (!r.format.isEmpty())
                format = r.format;
        }
    }
    const AVInputFormat* ifmt = nullptr;
    if (!format.isEmpty()) {
        ifmt = av_find_input_format(format.toUtf8().constData());
        if (!ifmt)
            return core::fail(QStringLiteral("%1: unknown input format \"%2\"").arg(label, format));
    }
    AVFormatContext* ic = nullptr;
    AVDictionary* options = nullptr;
    if (demux->bytes) {
        demux->avio = byteSourceIo(demux->bytes.get());
        if (!demux->avio)
            return core::fail(QStringLiteral("out of memory"));
        ic = avformat_alloc_context();
        ic->pb = demux->avio;
        ic->flags |= AVFMT_FLAG_CUSTOM_IO;
        url.clear();
    } else if (plain) {
        // A plain name is a local file whatever it looks like ("x:y" is no protocol), and
        // what it refers to (playlists, concat lists) may only be local files too.
        url = QStringLiteral("file:") + url;
        av_dict_set(&options, "protocol_whitelist", "file,crypto,data", 0);
    }
    const QByteArray path = QFile::encodeName(url);
    // On failure FFmpeg frees the context passed in, so demux takes ic only after success.
    int ret = avformat_open_input(&ic, path.constData(), ifmt, &options);
    av_dict_free(&options);
    if (ret < 0)
        return core::fail(QStringLiteral("%1: cannot open: %2").arg(label, avErrorText(ret)));
    demux->ic.reset(ic);
    ret = avformat_find_stream_info(ic, nullptr);
    if (ret < 0)
        return core::fail(
            QStringLiteral("%1: cannot read stream facts: %2").arg(label, avErrorText(ret)));
    demux->startUs = ic->start_time == AV_NOPTS_VALUE ? 0 : ic->start_time;
    demux->durationUs = ic->duration == AV_NOPTS_VALUE ? 0 : ic->duration;
    opened.demux = std::move(demux);
    return opened;
}

int displayRotation(const AVStream* st) {
    const uint8_t* matrix = av_stream_get_side_data(st, AV_PKT_DATA_DISPLAYMATRIX, nullptr);
    if (!matrix)
        return 0;
    // The library's angle is counter-clockwise, so it is negated, as FFmpeg's own tools do.
    const double angle = -av_display_rotation_get(reinterpret_cast<const int32_t*>(matrix));
    if (!std::isfinite(angle))
        return 0;
    // The remainder keeps its sign in C++: a library angle of 90 is negated to -90 and comes out
    // as 270.
    const int degrees = int(std::lround(angle)) % 360;
    return degrees < 0 ? degrees + 360 : degrees;
}

} // namespace media::detail
