/*
 * Reads a media file or a resolver's byte stream through FFmpeg and hands out BGRA pictures and
 * 16-bit PCM. Opening only picks the streams; a codec is opened by the first read that needs it.
 * Video and audio reads both pull packets through Impl::nextFrame from one demuxer position, so
 * reading one kind uses up packets of the other. Pictures then pass an optional yadif graph and a
 * pixel converter, sound a resampler. Seeking resets all of these stages together and sets the
 * thresholds by which the reads drop output before the target.
 */
#include "platform/media/decoder.h"

#include "platform/media/encoder.h"

#include "platform/media/av_common.h"
#include "platform/media/byte_source_io.h"
#include "platform/media/input_opener.h"
#include "platform/media/logger.h"

#include <cmath>

extern "C" {
#include <libavfilter/buffersink.h>
#include <libavfilter/buffersrc.h>
#include <libavutil/opt.h>
}

namespace media {

using namespace detail;

// A non-null ic means that an input is open. The codec contexts, the graph and the two converters
// are made on demand, so a null pointer there means that the next read builds it, not that
// something failed.
struct Decoder::Impl {
    // A resolver's byte stream and its I/O context; released after the demuxer.
    std::shared_ptr<ByteSource> bytes;
    AVIOContext* io = nullptr;
    InputContextPtr ic;
    QString path;
    QString forced;
    QString error;
    // Chosen stream numbers; -1 means none, and the matching read method then returns an error.
    int video = -1;
    int audio = -1;
    CodecContextPtr videoDec;
    CodecContextPtr audioDec;
    bool deinterlace = false;
    GraphPtr graph;
    // Both belong to graph and dangle once it is reset, so test graph before using them.
    AVFilterContext* src = nullptr;
    AVFilterContext* sink = nullptr;
    QString graphKey;
    SwsPtr sws;
    int swsW = 0, swsH = 0, swsFmt = -1;
    SwrPtr swr;
    // Describes the input side only. A change of outRate or outChannels does not show in it and
    // has to reset swr explicitly.
    QString swrKey;
    int outRate = 44100;
    int outChannels = 2;
    // Output before these times is decoded but dropped; -1 switches that off. The video threshold
    // counts from the video stream's start, the audio one is on the file's own timeline.
    int64_t skipUntilUs = -1; // after a seek
    int64_t audioSkipUntilUs = -1;
    bool videoEnded = false;
    bool audioEnded = false;

    ~Impl() { closeInput(); }
    // The demuxer reads through io, and io holds a bare pointer to the byte source, so the three
    // must go in this order. A second call finds only nulls and does nothing.
    void closeInput() {
        ic.reset();
        freeByteSourceIo(io);
        bytes.reset();
    }

    // Keeps the text for lastError and returns it as the failure. End of stream does not pass
    // through here, so reaching the end leaves lastError unchanged.
    core::Status failWith(const QString& text) {
        error = text;
        return core::fail(text);
    }

    // out is assigned only after avcodec_open2 has succeeded. After a failure the caller's pointer
    // is still null, and the next read tries again.
    core::Status openDecoder(int stream, CodecContextPtr& out) {
        const AVStream* st = ic->streams[stream];
        const AVCodec* codec = avcodec_find_decoder(st->codecpar->codec_id);
        if (!codec)
            return failWith(
                QStringLiteral("%1: no decoder for %2")
                    .arg(path, QString::fromUtf8(avcodec_get_name(st->codecpar->codec_id))));
        CodecContextPtr ctx(avcodec_alloc_context3(codec));
        avcodec_parameters_to_context(ctx.get(), st->codecpar);
        // Gives the decoder the unit of the packet timestamps, which the codec parameters do not
        // carry.
        ctx->pkt_timebase = st->time_base;
        // Zero lets FFmpeg choose the number of threads. A decoder with frame threads holds
        // several frames back, one more reason to drain it at the end.
        ctx->thread_count = 0;
        const int ret = avcodec_open2(ctx.get(), codec, nullptr);
        if (ret < 0)
            return failWith(
                QStringLiteral("%1: cannot open the decoder: %2").arg(path, avErrorText(ret)));
        out = std::move(ctx);
        return {};
    }

    // Reads packets until the wanted stream's decoder gives a frame. Packets of other
    // streams are dropped (one reading position serves both).
    core::Result<FramePtr> nextFrame(int stream, AVCodecContext* dec, bool& ended) {
        FramePtr f = makeFrame();
        while (true) {
            // The decoder is asked before the file is read because one packet can yield several
            // frames. EAGAIN means that it has nothing ready and needs another packet.
            int ret = avcodec_receive_frame(dec, f.get());
            if (ret >= 0)
                return f;
            if (ret == AVERROR_EOF) {
                // The flag makes later reads stop at once, without touching the demuxer, until
                // seek or close clears it.
                ended = true;
                return core::Error{QStringLiteral("end of stream"), kEndOfStream};
            }
            if (ret != AVERROR(EAGAIN))
                return core::Error{
                    failWith(QStringLiteral("%1: decode error: %2").arg(path, avErrorText(ret)))
                        .error()};
            PacketPtr pkt(av_packet_alloc());
            ret = av_read_frame(ic.get(), pkt.get());
            if (ret < 0) {
                // After the null packet the next rounds return the held frames one by one, and
                // AVERROR_EOF then ends the loop.
                avcodec_send_packet(dec, nullptr); // drain what the decoder holds
                continue;
            }
            if (pkt->stream_index != stream)
                continue;
            ret = avcodec_send_packet(dec, pkt.get());
            // A packet that the decoder rejects does not end the reading: a damaged spot costs
            // some frames, not the rest of the file.
            if (ret < 0 && ret != AVERROR(EAGAIN))
                Logger::instance().write(
                    LogLevel::Warning, QStringLiteral("%1: undecodable packet skipped").arg(path));
        }
    }

    // Called for each decoded frame, since size or pixel format can change within a stream. The
    // graph is kept while the key, such as 1920x1080:0, stays the same.
    core::Status setupDeinterlace(const AVFrame* f) {
        const QString key = QStringLiteral("%1x%2:%3").arg(f->width).arg(f->height).arg(f->format);
        if (graph && key == graphKey)
            return {};
        graph.reset(avfilter_graph_alloc());
        const AVStream* st = ic->streams[video];
        const QByteArray args = QStringLiteral("video_size=%1x%2:pix_fmt=%3:time_base=%4/%5:"
                                               "pixel_aspect=1/1")
                                    .arg(f->width)
                                    .arg(f->height)
                                    .arg(f->format)
                                    .arg(st->time_base.num)
                                    .arg(st->time_base.den)
                                    .toUtf8();
        // Each later step runs only while ret is not negative, so the first error falls through to
        // the one cleanup at the end.
        int ret = avfilter_graph_create_filter(&src, avfilter_get_by_name("buffer"), "in",
                                               args.constData(), nullptr, graph.get());
        AVFilterContext* yadif = nullptr;
        if (ret >= 0)
            ret = avfilter_graph_create_filter(&yadif, avfilter_get_by_name("yadif"), "yadif",
                                               "mode=0:parity=-1:deint=0", nullptr, graph.get());
        if (ret >= 0)
            ret = avfilter_graph_create_filter(&sink, avfilter_get_by_name("buffersink"), "out",
                                               nullptr, nullptr, graph.get());
        if (ret >= 0)
            ret = avfilter_link(src, 0, yadif, 0);
        if (ret >= 0)
            ret = avfilter_link(yadif, 0, sink, 0);
        if (ret >= 0)
            ret = avfilter_graph_config(graph.get(), nullptr);
        if (ret < 0) {
            // A half-built graph must not survive, because nextVideoFrame takes a non-null graph
            // as one whose sink can be read.
            graph.reset();
            return failWith(
                QStringLiteral("cannot set up deinterlacing: %1").arg(avErrorText(ret)));
        }
        graphKey = key;
        return {};
    }

    // Changes the pixel format, not the size. The converter is kept between frames and rebuilt
    // when the input's size or format differs; a null image tells the caller that none could be
    // made.
    QImage toImage(const AVFrame* f) {
        if (!sws || f->width != swsW || f->height != swsH || f->format != swsFmt) {
            sws.reset(sws_getContext(f->width, f->height, AVPixelFormat(f->format), f->width,
                                     f->height, AV_PIX_FMT_BGRA, SWS_BICUBIC, nullptr, nullptr,
                                     nullptr));
            swsW = f->width;
            swsH = f->height;
            swsFmt = f->format;
        }
        if (!sws)
            return {};
        QImage img(f->width, f->height, QImage::Format_ARGB32_Premultiplied);
        uint8_t* dst[4] = {img.bits(), nullptr, nullptr, nullptr};
        int lines[4] = {int(img.bytesPerLine()), 0, 0, 0};
        sws_scale(sws.get(), f->data, f->linesize, 0, f->height, dst, lines);
        return img;
    }
};

Decoder::Decoder() : d(std::make_unique<Impl>()) {
    Logger::instance();
}
Decoder::~Decoder() = default;

core::Status Decoder::open(const QString& path, const QString& forcedFormat,
                           InputResolver* resolver) {
    // Closing first means that a failed open leaves nothing open, rather than the previous file.
    close();
    d->path = path;
    d->forced = forcedFormat;
    auto opened = detail::openNamedInput(path, forcedFormat, resolver, path);
    if (!opened)
        return d->failWith(opened.errorText());
    if (opened->program)
        return d->failWith(QStringLiteral("%1: not a demuxed input").arg(path));
    const std::optional<ResolvedInput> choices = opened->resolved;
    // The demuxer reads through the resolver's byte stream: both stay with the decoder.
    d->bytes = opened->demux->bytes;
    // The exchange leaves null behind, so the context has a single owner, which frees it in
    // closeInput.
    d->io = std::exchange(opened->demux->avio, nullptr);
    d->ic = std::move(opened->demux->ic);
    AVFormatContext* ic = d->ic.get();
    d->video = av_find_best_stream(ic, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    // The best stream can be cover art, so the first video stream that is not an attached picture
    // replaces it. When the cover is the only picture, the first choice stands.
    for (unsigned i = 0; i < ic->nb_streams && d->video >= 0; ++i)
        if (ic->streams[i]->codecpar->codec_type == AVMEDIA_TYPE_VIDEO &&
            !(ic->streams[i]->disposition & AV_DISPOSITION_ATTACHED_PIC)) {
            d->video = int(i);
            break;
        }
    d->audio = -1;
    for (unsigned i = 0; i < ic->nb_streams; ++i)
        if (ic->streams[i]->codecpar->codec_type == AVMEDIA_TYPE_AUDIO) {
            d->audio = int(i);
            break;
        }
    // av_find_best_stream reports "none" as a negative error code, while firstVideoStream promises
    // -1.
    if (d->video < 0)
        d->video = -1;
    if (choices) {
        if (choices->noVideo)
            d->video = -1;
        if (choices->audioStreamId >= 0) {
            // Cleared first, so that an unmatched id does not fall back to the first audio stream
            // found above.
            d->audio = -1;
            for (unsigned i = 0; i < ic->nb_streams; ++i)
                if (ic->streams[i]->codecpar->codec_type == AVMEDIA_TYPE_AUDIO &&
                    ic->streams[i]->id == choices->audioStreamId)
                    d->audio = int(i);
        }
        d->deinterlace = choices->deinterlace;
        // Overrides the demuxer's own figure, so durationUs and the estimate in bitRate follow the
        // resolver.
        if (choices->durationUs > 0)
            ic->duration = choices->durationUs;
    }
    d->error.clear();
    return {};
}

// Drops what is tied to the input. The deinterlace switch and the audio output format stay, so
// they can be set before open and carry over to the next file, though a resolver's answer replaces
// the deinterlace switch.
void Decoder::close() {
    d->videoDec.reset();
    d->audioDec.reset();
    d->graph.reset();
    d->graphKey.clear();
    d->sws.reset();
    d->swr.reset();
    d->swrKey.clear();
    d->closeInput();
    d->video = d->audio = -1;
    d->skipUntilUs = d->audioSkipUntilUs = -1;
    d->videoEnded = d->audioEnded = false;
}

bool Decoder::isOpen() const {
    return bool(d->ic);
}
QString Decoder::lastError() const {
    return d->error;
}
QString Decoder::formatName() const {
    return d->ic ? QString::fromUtf8(d->ic->iformat->name) : QString();
}
QString Decoder::forcedFormat() const {
    return d->forced;
}
// An unknown length gives 0, the same as when nothing is open.
int64_t Decoder::durationUs() const {
    return d->ic && d->ic->duration != AV_NOPTS_VALUE ? d->ic->duration : 0;
}
QString Decoder::longFormatName() const {
    return d->ic && d->ic->iformat->long_name ? QString::fromUtf8(d->ic->iformat->long_name)
                                              : QString();
}
int64_t Decoder::bitRate() const {
    if (!d->ic)
        return 0;
    if (d->ic->bit_rate > 0)
        return d->ic->bit_rate;
    // Without a stated rate the average over the whole file is used: 10,000,000 bytes lasting 40
    // seconds give 2,000,000 bits per second.
    const int64_t size = fileSize();
    const int64_t us = durationUs();
    return size > 0 && us > 0 ? size * 8 * 1000000 / us : 0;
}
int64_t Decoder::fileSize() const {
    if (d->bytes)
        return d->bytes->size();
    return d->ic && d->ic->pb ? avio_size(d->ic->pb) : -1;
}

// The list is empty when nothing is open, which makes the audio and subtitle counts 0 as well.
QList<StreamFacts> Decoder::streams() const {
    QList<StreamFacts> list;
    if (!d->ic)
        return list;
    for (unsigned i = 0; i < d->ic->nb_streams; ++i) {
        const AVStream* st = d->ic->streams[i];
        const AVCodecParameters* p = st->codecpar;
        StreamFacts s;
        s.index = int(i);
        s.kind = p->codec_type == AVMEDIA_TYPE_VIDEO      ? StreamKind::Video
                 : p->codec_type == AVMEDIA_TYPE_AUDIO    ? StreamKind::Audio
                 : p->codec_type == AVMEDIA_TYPE_SUBTITLE ? StreamKind::Subtitle
                                                          : StreamKind::Other;
        s.codecName = QString::fromUtf8(avcodec_get_name(p->codec_id));
        // Within this if statement d is the codec descriptor and hides the Impl pointer.
        if (const AVCodecDescriptor* d = avcodec_descriptor_get(p->codec_id); d && d->long_name)
            s.codecLongName = QString::fromUtf8(d->long_name);
        s.codecText = streamCodecText(st);
        s.width = p->width;
        s.height = p->height;
        // r_frame_rate is FFmpeg's guess, used when no average is known. An unknown 0/0 is stored
        // as 0/1, so that dividing by the denominator stays possible.
        const AVRational r = st->avg_frame_rate.num > 0 ? st->avg_frame_rate : st->r_frame_rate;
        s.frameRate = Rational{r.num, r.den > 0 ? r.den : 1};
        s.sampleRate = p->sample_rate;
        s.channels = p->ch_layout.nb_channels;
        s.durationUs = st->duration != AV_NOPTS_VALUE ? toUs(st->duration, st->time_base) : 0;
        s.bitRate = p->bit_rate;
        if (const AVDictionaryEntry* e = av_dict_get(st->metadata, "language", nullptr, 0))
            s.language = QString::fromUtf8(e->value);
        if (s.kind == StreamKind::Video)
            s.rotation = displayRotation(st);
        list << s;
    }
    return list;
}

int Decoder::firstVideoStream() const {
    return d->video;
}
// Looks at the file, not at the choice made by setAudioStream or a resolver, so the answer can
// differ from the stream that readAudio decodes.
int Decoder::firstAudioStream() const {
    if (!d->ic)
        return -1;
    for (unsigned i = 0; i < d->ic->nb_streams; ++i)
        if (d->ic->streams[i]->codecpar->codec_type == AVMEDIA_TYPE_AUDIO)
            return int(i);
    return -1;
}

int Decoder::audioStreamCount() const {
    int n = 0;
    for (const StreamFacts& s : streams())
        n += s.kind == StreamKind::Audio;
    return n;
}

int Decoder::subtitleStreamCount() const {
    int n = 0;
    for (const StreamFacts& s : streams())
        n += s.kind == StreamKind::Subtitle;
    return n;
}

Rational Decoder::videoFrameRate() const {
    if (!d->ic || d->video < 0)
        return {};
    const AVStream* st = d->ic->streams[d->video];
    const AVRational r = st->avg_frame_rate.num > 0 ? st->avg_frame_rate : st->r_frame_rate;
    return Rational{r.num, r.den};
}

void Decoder::setDeinterlace(bool on) {
    d->deinterlace = on;
    // Frames still held in the old graph are discarded. If deinterlacing is on, the next decoded
    // frame builds a new graph.
    d->graph.reset();
    d->graphKey.clear();
}

// Each round takes a frame from the graph if one is ready. Otherwise it decodes one and, when
// deinterlacing, feeds it to the graph and starts over. A frame leaves the loop only if it does
// not lie before a pending seek target.
core::Result<VideoFrame> Decoder::nextVideoFrame() {
    if (!d->ic)
        return core::Error{d->failWith(QStringLiteral("no file is open")).error()};
    if (d->video < 0)
        return core::Error{d->failWith(QStringLiteral("%1: no video stream").arg(d->path)).error()};
    if (!d->videoDec)
        if (auto st = d->openDecoder(d->video, d->videoDec); !st)
            return st.error();
    const AVStream* st = d->ic->streams[d->video];
    while (true) {
        FramePtr f;
        if (d->graph) {
            FramePtr out = makeFrame();
            if (av_buffersink_get_frame(d->sink, out.get()) >= 0)
                f = std::move(out);
        }
        if (!f) {
            // Tested only after the graph has had its turn, so that frames held there at the end
            // still come out.
            if (d->videoEnded)
                return core::Error{QStringLiteral("end of stream"), kEndOfStream};
            auto r = d->nextFrame(d->video, d->videoDec.get(), d->videoEnded);
            if (!r) {
                if (r.error().code == kEndOfStream && d->graph) {
                    // yadif keeps a frame until it has seen the following one. The null frame says
                    // that none follows; the next rounds collect what is left, and videoEnded then
                    // ends the loop.
                    if (av_buffersrc_add_frame(d->src, nullptr) >= 0)
                        continue;
                }
                return r.error();
            }
            f = std::move(r.value());
            if (d->deinterlace) {
                if (auto s = d->setupDeinterlace(f.get()); !s)
                    return s.error();
                if (av_buffersrc_add_frame(d->src, f.get()) < 0)
                    return core::Error{d->failWith(QStringLiteral("deinterlacing failed")).error()};
                // The buffer source has taken over the data of f, so the picture has to come from
                // the sink.
                continue;
            }
        }
        const int64_t ts =
            f->best_effort_timestamp != AV_NOPTS_VALUE ? f->best_effort_timestamp : f->pts;
        // Times count from the stream's start: if that is 1.4 seconds, a frame stamped 1.44
        // seconds gets 40,000.
        const int64_t start =
            st->start_time != AV_NOPTS_VALUE ? toUs(st->start_time, st->time_base) : 0;
        const int64_t timeUs = ts == AV_NOPTS_VALUE ? 0 : toUs(ts, st->time_base) - start;
        // The demuxer usually lands on a key frame before the target. After seek(2000000) at 25
        // frames per second, the frames at 1,920,000 and 1,960,000 must be decoded because later
        // ones can depend on them, but they are dropped before the costly conversion.
        if (d->skipUntilUs >= 0 && timeUs < d->skipUntilUs)
            continue;
        d->skipUntilUs = -1;
        VideoFrame frame;
        frame.image = d->toImage(f.get());
        frame.timeUs = timeUs;
        if (frame.image.isNull())
            return core::Error{d->failWith(QStringLiteral("cannot convert the frame")).error()};
        return frame;
    }
}

// Moves the position shared by video and audio, so a reader in mid-file loses its place.
core::Result<QImage> Decoder::thumbnail(int maxWidth, int maxHeight) {
    if (auto st = seek(0); !st)
        return st.error();
    auto frame = nextVideoFrame();
    (void)seek(0);
    // The error is looked at only after the second seek, so the rewind happens either way. That
    // seek's own result is ignored because the picture is already decoded.
    if (!frame)
        return frame.error();
    QImage img = frame->image;
    // Only shrinks: with limits of 320x320, 1920x1080 becomes 320x180, while a 200x100 picture
    // stays as it is. A limit of zero in either direction switches scaling off.
    if (maxWidth > 0 && maxHeight > 0 && (img.width() > maxWidth || img.height() > maxHeight))
        img = img.scaled(maxWidth, maxHeight, Qt::KeepAspectRatio, Qt::SmoothTransformation)
                  .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    return img;
}

core::Status Decoder::setAudioStream(int streamIndex) {
    if (!d->ic || streamIndex < 0 || streamIndex >= int(d->ic->nb_streams) ||
        d->ic->streams[streamIndex]->codecpar->codec_type != AVMEDIA_TYPE_AUDIO)
        return d->failWith(
            QStringLiteral("%1: stream #%2 is not an audio stream").arg(d->path).arg(streamIndex));
    // The reading position and audioEnded are left alone. If the previous stream was read to its
    // end, a seek is needed before the new one gives any sound.
    d->audio = streamIndex;
    d->audioDec.reset();
    d->swr.reset();
    d->swrKey.clear();
    return {};
}

core::Status Decoder::setAudioOutput(int sampleRate, int channels) {
    if (sampleRate <= 0 || sampleRate > 768000 || channels <= 0 || channels > 64)
        return d->failWith(QStringLiteral("unusable audio output %1 Hz, %2 channels")
                               .arg(sampleRate)
                               .arg(channels));
    d->outRate = sampleRate;
    d->outChannels = channels;
    // swrKey cannot reveal a new output format, so without this reset readAudio would go on
    // converting to the old one.
    d->swr.reset();
    d->swrKey.clear();
    return {};
}

int Decoder::outputSampleRate() const {
    return d->outRate;
}
int Decoder::outputChannels() const {
    return d->outChannels;
}

// Decodes until one frame yields at least one output sample. A returned block is therefore not
// empty, and the end is reported only through kEndOfStream.
core::Result<QByteArray> Decoder::readAudio() {
    if (!d->ic)
        return core::Error{d->failWith(QStringLiteral("no file is open")).error()};
    if (d->audio < 0)
        return core::Error{d->failWith(QStringLiteral("%1: no audio stream").arg(d->path)).error()};
    if (!d->audioDec)
        if (auto st = d->openDecoder(d->audio, d->audioDec); !st)
            return st.error();
    const AVStream* st = d->ic->streams[d->audio];
    while (true) {
        if (d->audioEnded)
            return core::Error{QStringLiteral("end of stream"), kEndOfStream};
        auto r = d->nextFrame(d->audio, d->audioDec.get(), d->audioEnded);
        if (!r)
            return r.error();
        AVFrame* f = r.value().get();
        int skip = 0;
        if (d->audioSkipUntilUs >= 0 && f->pts != AV_NOPTS_VALUE) {
            const int64_t t = toUs(f->pts, st->time_base);
            // Frames that end at or before the target are dropped whole; the one that straddles it
            // is cut. For a target of 5,000,000 and a 1024-sample frame at 48,000 Hz starting at
            // 4,990,000, the end is 5,011,333, so the frame is kept and its first 480 samples are
            // skipped.
            if (t + av_rescale(f->nb_samples, 1000000, f->sample_rate) <= d->audioSkipUntilUs)
                continue;
            if (t < d->audioSkipUntilUs)
                skip = int(av_rescale(d->audioSkipUntilUs - t, f->sample_rate, 1000000));
        }
        // The first frame that gets this far ends the skipping, even one without a timestamp.
        d->audioSkipUntilUs = -1;
        const QString key = QStringLiteral("%1:%2:%3")
                                .arg(f->format)
                                .arg(f->sample_rate)
                                .arg(f->ch_layout.nb_channels);
        // The sample format, rate or channel count can change within a stream, and a converter set
        // up for the old input would misread the new samples.
        if (!d->swr || key != d->swrKey) {
            AVChannelLayout inLayout{}, outLayout{};
            // A decoder may give only a channel count without speaker positions. The default
            // layout for that count, stereo for 2, is assumed then.
            if (f->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC)
                av_channel_layout_default(&inLayout, f->ch_layout.nb_channels);
            else
                av_channel_layout_copy(&inLayout, &f->ch_layout);
            av_channel_layout_default(&outLayout, d->outChannels);
            SwrContext* swr = nullptr;
            swr_alloc_set_opts2(&swr, &outLayout, AV_SAMPLE_FMT_S16, d->outRate, &inLayout,
                                AVSampleFormat(f->format), f->sample_rate, 0, nullptr);
            // A copied layout can own memory, so both are released on the failure path too.
            av_channel_layout_uninit(&inLayout);
            av_channel_layout_uninit(&outLayout);
            if (!swr || swr_init(swr) < 0) {
                // The converter is not yet owned by d->swr here and has to be freed by hand.
                swr_free(&swr);
                return core::Error{d->failWith(QStringLiteral("cannot convert the audio")).error()};
            }
            d->swr.reset(swr);
            d->swrKey = key;
        }
        const int inSamples = f->nb_samples - skip;
        // Rounding in the skip calculation can use up the whole frame.
        if (inSamples <= 0)
            continue;
        // This is an upper bound that includes samples the resampler still holds from earlier
        // calls; the block is cut to the real count afterwards.
        const int maxOut = swr_get_out_samples(d->swr.get(), inSamples);
        QByteArray pcm(maxOut * d->outChannels * 2, Qt::Uninitialized);
        uint8_t* out[1] = {reinterpret_cast<uint8_t*>(pcm.data())};
        const int bps = av_get_bytes_per_sample(AVSampleFormat(f->format));
        const bool planar = av_sample_fmt_is_planar(AVSampleFormat(f->format));
        const uint8_t* in[64] = {};
        // Moves the start past the skipped samples. For 480 of them, planar float advances each
        // plane by 480 * 4 = 1920 bytes, while interleaved 16-bit sound with 6 channels advances
        // by 480 * 2 * 6 = 5760.
        for (int c = 0; c < f->ch_layout.nb_channels && c < 64; ++c)
            in[c] = f->extended_data[planar ? c : 0] +
                    size_t(skip) * size_t(bps) * (planar ? 1 : size_t(f->ch_layout.nb_channels));
        const int n = swr_convert(d->swr.get(), out, maxOut, in, inSamples);
        if (n < 0)
            return core::Error{d->failWith(QStringLiteral("cannot convert the audio")).error()};
        pcm.truncate(n * d->outChannels * 2);
        // A resampler can keep its first input back and return nothing yet.
        if (pcm.isEmpty())
            continue;
        return pcm;
    }
}

core::Status Decoder::seek(int64_t timeUs) {
    if (!d->ic)
        return d->failWith(QStringLiteral("no file is open"));
    // Stream -1 makes FFmpeg work in microseconds on the file's own timeline, so the file's start
    // is added. With a start of 500,000, seek(2000000) asks for 2,500,000, and the upper limit
    // keeps the demuxer from landing later than that.
    const int64_t start = d->ic->start_time != AV_NOPTS_VALUE ? d->ic->start_time : 0;
    const int ret = avformat_seek_file(d->ic.get(), -1, INT64_MIN, start + timeUs, start + timeUs,
                                       AVSEEK_FLAG_BACKWARD);
    if (ret < 0)
        return d->failWith(QStringLiteral("%1: cannot seek: %2").arg(d->path, avErrorText(ret)));
    // Without a flush the decoders would still return frames from the old position, and one that
    // had been drained would accept no more packets.
    if (d->videoDec)
        avcodec_flush_buffers(d->videoDec.get());
    if (d->audioDec)
        avcodec_flush_buffers(d->audioDec.get());
    // The graph may hold old frames or have been told that its input ended, so it is rebuilt
    // rather than reused.
    d->graph.reset();
    d->graphKey.clear();
    if (d->swr) {
        // Drops the tail of the old sound, which would otherwise be heard at the new position.
        d->swr.reset();
        d->swrKey.clear();
    }
    d->videoEnded = d->audioEnded = false;
    d->skipUntilUs = timeUs > 0 ? timeUs : -1;
    // readAudio compares raw timestamps, so the start is included here; nextVideoFrame subtracts
    // its stream's start first. Seeking to 0 leaves both thresholds off.
    d->audioSkipUntilUs = timeUs > 0 ? start + timeUs : -1;
    return {};
}

} // namespace media
