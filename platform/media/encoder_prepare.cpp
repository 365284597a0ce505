// Preparation of an encoder job: inputs opened, streams chosen, encoders and the output set up,
// all before anything runs, so that every error is known when the job is built.

#include "platform/media/byte_source_io.h"
#include "platform/media/encoder_job.h"
#include "platform/media/input_opener.h"

#include <QFile>
#include <QRegularExpression>

namespace media::detail {

// ---------------------------------------------------------------------------------------------
// Preparation

core::Status FfmpegEncoder::openInput(int index, InputState& in) {
    // Each branch checks its kind of input, fills in both the InputState and the InputInfo, and
    // returns before the shared tail on any error. So in.opened is set, and an entry goes into
    // m_inputInfo, only for an input that passed its checks.
    const InputDescription& d = in.desc;
    InputInfo info;
    info.index = index;
    if (d.kind == InputKind::FrameSource) {
        if (!d.frameSource)
            return core::fail(QStringLiteral("%1: no frame source attached").arg(in.label));
        if (d.width <= 0 || d.height <= 0)
            return core::fail(QStringLiteral("%1: the frame size (-s) is missing").arg(in.label));
        if (!d.pixelFormat.isEmpty() && d.pixelFormat != QLatin1String("bgra") &&
            d.pixelFormat != QLatin1String("rgb32") && d.pixelFormat != QLatin1String("bgr0"))
            return core::fail(QStringLiteral("%1: pixel format %2 is not offered (bgra only)")
                                  .arg(in.label, d.pixelFormat));
        // Without a valid -r the source counts as 25 fps. The rate does more than label the input:
        // probeVideoGraph starts from it, so it becomes the output rate when neither the filters
        // nor the output options give another.
        in.sourceRate = d.frameRate.isValid() ? AVRational{d.frameRate.num, d.frameRate.den}
                                              : AVRational{25, 1};
        // A source that converts its own pictures to 4:2:0 is asked for planes, as a resolved
        // program input is.
        in.yuvFrames = d.frameSource->servesYuv420() && d.width % 2 == 0 && d.height % 2 == 0;
        info.formatName = QStringLiteral("frameinput");
        info.description =
            QStringLiteral("Input #%1, frameinput: %2x%3 %4, %5 fps")
                .arg(index)
                .arg(d.width)
                .arg(d.height)
                .arg(in.yuvFrames ? QStringLiteral("yuv420p") : QStringLiteral("bgra"))
                .arg(av_q2d(in.sourceRate), 0, 'f', 3);
    } else if (d.kind == InputKind::PcmSource) {
        if (!d.pcmSource)
            return core::fail(QStringLiteral("%1: no PCM source attached").arg(in.label));
        // An empty format means s16. An unknown name makes av_get_sample_fmt return
        // AV_SAMPLE_FMT_NONE, which the test below refuses together with real but unsupported
        // formats such as s32.
        const QString fmt = d.sampleFormat.isEmpty() ? QStringLiteral("s16") : d.sampleFormat;
        in.pcmFormat = av_get_sample_fmt(fmt.toUtf8().constData());
        if (in.pcmFormat != AV_SAMPLE_FMT_S16 && in.pcmFormat != AV_SAMPLE_FMT_FLT)
            return core::fail(QStringLiteral("%1: sample format %2 is not offered (s16, flt)")
                                  .arg(in.label, fmt));
        if (d.sampleRate <= 0 || d.channels <= 0)
            return core::fail(
                QStringLiteral("%1: the sample rate (-ar) and channels (-ac) are needed")
                    .arg(in.label));
        info.formatName = QStringLiteral("waveinput");
        info.description = QStringLiteral("Input #%1, waveinput: %2 Hz, %3 channels, %4")
                               .arg(index)
                               .arg(d.sampleRate)
                               .arg(d.channels)
                               .arg(fmt);
    } else {
        auto opened = openNamedInput(d.name, d.format, m_resolver.get(), in.label);
        if (!opened)
            return opened.error();
        // A name can resolve to something the program reads itself instead of a demuxable file.
        // openProgramInput then does the rest, including its own m_inputInfo entry and log line,
        // so the tail of this method must not run as well.
        if (opened->program)
            return openProgramInput(index, in, *opened->program);
        DemuxInput& demux = *opened->demux;
        in.bytes = demux.bytes;
        // The I/O context changes owner here: the exchange leaves null in demux, so that only
        // ~InputState frees it. That destructor closes the format context first, because the
        // demuxer reads through this AVIOContext, which in turn reads from in.bytes.
        in.avio = std::exchange(demux.avio, nullptr);
        in.ic = std::move(demux.ic);
        AVFormatContext* ic = in.ic.get();
        in.containerStartUs = demux.startUs;
        in.durationUs = demux.durationUs;
        if (opened->resolved) {
            const ResolvedInput& r = *opened->resolved;
            in.audioStreamId = r.audioStreamId;
            in.deinterlace = r.deinterlace;
            in.noVideo = r.noVideo;
            in.audioChannels = r.audioChannels;
            in.subtitleStreamId = r.subtitleStreamId;
            in.subtitlePalette = r.subtitlePalette;
        }
        // Turns the file's length into the length that will be used. A 60 s file with a start of
        // 10 s leaves 50 s, and a duration of 20 s then cuts that to 20 s. Zero stands for an
        // unknown length, so a given duration replaces it even though it is the larger number; a
        // negative d.durationUs means none was given.
        if (d.startUs > 0)
            in.durationUs = std::max<int64_t>(0, in.durationUs - d.startUs);
        if (d.durationUs >= 0 && (in.durationUs == 0 || d.durationUs < in.durationUs))
            in.durationUs = d.durationUs;
        // The start offset counts from the file's own first timestamp: if the container starts at
        // 1.4 s and the offset is 10 s, the target is 11.4 s. Stream -1 makes the unit
        // microseconds, and using the target as the upper bound too lands the seek at or before
        // it, never after. A failed seek is only a warning, and reading goes on from where the
        // demuxer stands.
        if (d.startUs > 0) {
            const int ret = avformat_seek_file(ic, -1, INT64_MIN, in.containerStartUs + d.startUs,
                                               in.containerStartUs + d.startUs, 0);
            if (ret < 0)
                log(LogLevel::Warning, QStringLiteral("%1: could not seek to the start offset: %2")
                                           .arg(in.label, avErrorText(ret)));
        }
        info.formatName = QString::fromUtf8(ic->iformat->name);
        info.description = inputDescriptionText(index, ic, in.label);
        info.durationUs = in.durationUs;
    }
    in.opened = true;
    m_inputInfo << info;
    log(LogLevel::Info, info.description);
    return {};
}

// Copies what the resolver offers into in.desc, as if the user had attached the sources directly.
// From then on programFed() is true and in.ic stays null, which is how selectStreams,
// probeVideoGraph and openDecoders tell such an input from a file. One input may carry both
// pictures and sound, so the two blocks are independent.
core::Status FfmpegEncoder::openProgramInput(int index, InputState& in, const ResolvedInput& r) {
    InputDescription& d = in.desc;
    InputInfo info;
    info.index = index;
    QStringList parts;
    if (r.frames) {
        if (r.width <= 0 || r.height <= 0)
            return core::fail(QStringLiteral("%1: the reader gives no frame size").arg(in.label));
        d.frameSource = r.frames;
        d.width = r.width;
        d.height = r.height;
        d.frameRate = r.frameRate;
        in.sourceRate = r.frameRate.isValid() ? AVRational{r.frameRate.num, r.frameRate.den}
                                              : AVRational{25, 1};
        // In 4:2:0 each chroma sample covers two pixels in both directions, so planes are used
        // only for even sizes: 1280x720 can be yuv420p, while 1279x720 stays BGRA.
        in.yuvFrames = r.frames->servesYuv420() && r.width % 2 == 0 && r.height % 2 == 0;
        parts << QStringLiteral("%1x%2 %3, %4 fps")
                     .arg(r.width)
                     .arg(r.height)
                     .arg(in.yuvFrames ? QStringLiteral("yuv420p") : QStringLiteral("bgra"))
                     .arg(av_q2d(in.sourceRate), 0, 'f', 3);
    }
    // The resolver states only a rate and a channel count; the samples are taken as s16, and
    // desc.sampleFormat and in.pcmFormat are set together so that they agree.
    if (r.pcm) {
        if (r.sampleRate <= 0 || r.channels <= 0)
            return core::fail(QStringLiteral("%1: the reader gives no audio format").arg(in.label));
        d.pcmSource = r.pcm;
        d.sampleRate = r.sampleRate;
        d.channels = r.channels;
        d.sampleFormat = QStringLiteral("s16");
        in.pcmFormat = AV_SAMPLE_FMT_S16;
        parts << QStringLiteral("%1 Hz, %2 channels, s16").arg(r.sampleRate).arg(r.channels);
    }
    in.durationUs = r.durationUs;
    info.formatName = r.formatName.isEmpty() ? QStringLiteral("program") : r.formatName;
    info.description = QStringLiteral("Input #%1, %2, from '%3': %4")
                           .arg(index)
                           .arg(info.formatName, in.label, parts.join(QLatin1String("; ")));
    info.durationUs = r.durationUs;
    in.opened = true;
    m_inputInfo << info;
    log(LogLevel::Info, info.description);
    return {};
}

namespace {

// Asks nthStream for n = 0, 1, 2 and so on until it gives -1, so attached pictures are left out
// here just as they are when streams are picked, and each index below the count is valid for
// nthStream.
int countStreams(const AVFormatContext* ic, AVMediaType type) {
    int n = 0;
    while (nthStream(ic, type, n) >= 0)
        ++n;
    return n;
}

// Position among streams of its type of stream number s.
int typeIndexOf(const AVFormatContext* ic, int s) {
    // The inverse of nthStream. With streams audio, video, audio, stream 2 gives 1, the second
    // audio stream. An attached picture is passed over by nthStream, so asking for one runs off
    // the end and gives -1.
    const AVMediaType type = ic->streams[s]->codecpar->codec_type;
    for (int n = 0;; ++n) {
        const int i = nthStream(ic, type, n);
        if (i < 0)
            return -1;
        if (i == s)
            return n;
    }
}

} // namespace

// Decides which streams feed the output and creates one VideoOut at most and an AudioOut per audio
// pick, holding only the input number and the position among streams of that type. The encoder and
// stream fields are filled later by openVideoEncoder and openAudioEncoder. A position is kept
// instead of a stream number because joined files may order their streams differently.
core::Status FfmpegEncoder::selectStreams() {
    const OutputDescription& o = m_job.output;
    struct Pick {
        int input;
        int typeIndex;
    };
    std::optional<Pick> video;
    std::vector<Pick> audio;
    // A program-fed input has just one picture stream, number 0. For files the resolver's noVideo
    // hides the video streams, so both the automatic choice and -map treat them as absent.
    auto inputHasVideo = [&](int i, int k) {
        const InputState& in = *m_inputs[size_t(i)];
        if (in.programFed())
            return k == 0 && in.desc.frameSource != nullptr;
        return !in.noVideo && in.ic && nthStream(in.ic.get(), AVMEDIA_TYPE_VIDEO, k) >= 0;
    };
    auto inputAudioCount = [&](int i) {
        const InputState& in = *m_inputs[size_t(i)];
        if (in.programFed())
            return in.desc.pcmSource ? 1 : 0;
        return in.ic ? countStreams(in.ic.get(), AVMEDIA_TYPE_AUDIO) : 0;
    };
    // In a join the first input speaks for all: its picks are applied to every part by
    // openDecoders, so later parts are not searched here.
    const int inputCount = m_job.join ? 1 : int(m_inputs.size());
    // Without -map the first input with video and the first input with audio are taken, each on
    // its own. A silent video as input 0 and a sound file as input 1 give video from 0 and audio
    // from 1.
    if (o.maps.isEmpty()) {
        for (int i = 0; i < inputCount && !video; ++i)
            if (inputHasVideo(i, 0))
                video = Pick{i, 0};
        for (int i = 0; i < inputCount && audio.empty(); ++i) {
            const InputState& in = *m_inputs[size_t(i)];
            if (inputAudioCount(i) == 0)
                continue;
            int k = 0;
            // The resolver may name the audio stream by its container id. If that id is not in the
            // file, the input gives no audio at all and the search moves on to the next input,
            // instead of falling back to some other track.
            if (in.ic && in.audioStreamId >= 0) {
                k = -1;
                for (int n = 0, s = 0; (s = nthStream(in.ic.get(), AVMEDIA_TYPE_AUDIO, n)) >= 0;
                     ++n)
                    if (in.ic->streams[s]->id == in.audioStreamId)
                        k = n;
                if (k < 0)
                    continue;
            } else if (in.ic) {
                // With no id given, libavformat ranks the audio streams. An error from it, or a
                // stream that has no position of its own, ends up as the first audio stream.
                const int best =
                    av_find_best_stream(in.ic.get(), AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
                k = best >= 0 ? std::max(0, typeIndexOf(in.ic.get(), best)) : 0;
            }
            audio.push_back(Pick{i, k});
        }
    } else {
        for (const StreamMap& m : o.maps) {
            if (m.input < 0 || m.input >= int(m_inputs.size()) || (m_job.join && m.input != 0))
                return core::fail(QStringLiteral("-map %1: there is no input #%1").arg(m.input));
            const InputState& in = *m_inputs[size_t(m.input)];
            QChar type = m.type;
            int index = m.index;
            // A bare number counts all streams of the file, so it is turned into a type and a
            // position within that type. In a file with video, audio, audio, "0:2" becomes type a,
            // index 1. Other kinds, such as subtitles, become s, which neither block below takes,
            // so they are passed over without an error. Program-fed inputs have no numbered
            // streams and are refused.
            if (type.isNull() && index >= 0) { // a stream's own number
                if (!in.ic || index >= int(in.ic->nb_streams))
                    return core::fail(QStringLiteral("-map %1:%2: no such stream in %3")
                                          .arg(m.input)
                                          .arg(index)
                                          .arg(in.label));
                const AVMediaType t = in.ic->streams[index]->codecpar->codec_type;
                type = t == AVMEDIA_TYPE_VIDEO   ? QLatin1Char('v')
                       : t == AVMEDIA_TYPE_AUDIO ? QLatin1Char('a')
                                                 : QLatin1Char('s');
                index = typeIndexOf(in.ic.get(), index);
            }
            // No type at this point means the whole input was mapped: its first video stream is
            // taken if there is one, and lacking one is no error. Naming v explicitly makes a
            // missing stream an error. Only the first video pick counts, since the output has a
            // single video stream.
            if (type.isNull() || type == QLatin1Char('v')) {
                const int k = index < 0 ? 0 : index;
                if (inputHasVideo(m.input, k)) {
                    if (!video)
                        video = Pick{m.input, k};
                } else if (!type.isNull()) {
                    return core::fail(
                        QStringLiteral("-map %1:v%2: %3 has no such video stream")
                            .arg(m.input)
                            .arg(index < 0 ? QString() : QStringLiteral(":%1").arg(index))
                            .arg(in.label));
                }
            }
            if (type.isNull() || type == QLatin1Char('a')) {
                const int count = inputAudioCount(m.input);
                // An indexed audio map must exist. Without an index every audio stream of the
                // input is added, each as its own output stream, and an input with no audio adds
                // nothing.
                if (index >= 0 && !type.isNull()) {
                    if (index >= count)
                        return core::fail(QStringLiteral("-map %1:a:%2: %3 has %4 audio stream(s)")
                                              .arg(m.input)
                                              .arg(index)
                                              .arg(in.label)
                                              .arg(count));
                    audio.push_back(Pick{m.input, index});
                } else {
                    for (int k = 0; k < count; ++k)
                        audio.push_back(Pick{m.input, k});
                }
            }
        }
    }
    // The switches that turn off video or audio come after the maps, so a map naming a stream that
    // does not exist is still reported even if its type would have been dropped.
    if (o.noVideo)
        video.reset();
    if (o.noAudio)
        audio.clear();
    if (!video && audio.empty())
        return core::fail(QStringLiteral("%1: no stream to convert (no video or audio taken)")
                              .arg(m_inputs.front()->label));
    if (video) {
        m_video = std::make_unique<VideoOut>();
        m_video->input = video->input;
        m_video->typeIndex = video->typeIndex;
    }
    for (const Pick& p : audio) {
        auto a = std::make_unique<AudioOut>();
        a->input = p.input;
        a->typeIndex = p.typeIndex;
        m_audio.push_back(std::move(a));
    }
    return {};
}

// Gives the size, rate and pixel aspect that reach the encoder stage. The frame made here has no
// pixels: configureVideoGraph reads only its size, format and aspect. For a file these come from
// the stream's parameters, so nothing has to be decoded yet. m_hooks is read here, so an input
// hook has to be set before prepare() to be taken into account.
core::Status FfmpegEncoder::probeVideoGraph(int& w, int& h, AVRational& rate, AVRational& sar) {
    // Builds the filter chain once with the source's facts to learn the size and rate that
    // come out of it (crop, pad and transpose change them); the encoder is opened with those.
    const InputState& in = *m_inputs[size_t(m_video->input)];
    FramePtr f = makeFrame();
    if (in.desc.frameSource) {
        f->width = in.desc.width;
        f->height = in.desc.height;
        // An input hook works on BGRA, so a source that could serve planes is described as BGRA
        // when there is one.
        f->format = in.yuvFrames && !m_hooks.inputFrame ? AV_PIX_FMT_YUV420P : AV_PIX_FMT_BGRA;
        f->sample_aspect_ratio = AVRational{1, 1};
        rate = in.sourceRate;
    } else {
        const AVStream* st =
            in.ic->streams[nthStream(in.ic.get(), AVMEDIA_TYPE_VIDEO, m_video->typeIndex)];
        f->width = st->codecpar->width;
        f->height = st->codecpar->height;
        f->format = st->codecpar->format; // hooked frames return to this format
        if (f->format < 0)
            f->format = AV_PIX_FMT_YUV420P;
        f->sample_aspect_ratio = st->codecpar->sample_aspect_ratio;
        // The average rate is preferred and the demuxer's guess used only if there is none.
        // Streams with uneven timestamps can report something like 1000 fps, which is a clock and
        // not a picture rate; anything above 240, or not positive, becomes 25.
        rate = st->avg_frame_rate.num > 0 ? st->avg_frame_rate : st->r_frame_rate;
        if (rate.num <= 0 || rate.den <= 0 || av_q2d(rate) > 240)
            rate = AVRational{25, 1};
    }
    if (f->width <= 0 || f->height <= 0)
        return core::fail(QStringLiteral("%1: the video stream has no frame size").arg(in.label));
    w = f->width;
    h = f->height;
    sar = f->sample_aspect_ratio.num > 0 ? f->sample_aspect_ratio : AVRational{1, 1};
    // With no filters left nothing can change size or rate, so the source's facts are the answer
    // and no graph is built.
    if (m_video->chain.isEmpty())
        return {};
    // The graph's source states the source's rate, so that the rate the chain gives is the
    // rate it makes of this input's, not of a default.
    m_outRate = rate;
    if (auto st = configureVideoGraph(*m_video, f.get()); !st)
        return st;
    w = av_buffersink_get_w(m_video->sink);
    h = av_buffersink_get_h(m_video->sink);
    sar = av_buffersink_get_sample_aspect_ratio(m_video->sink);
    if (sar.num <= 0 || sar.den <= 0)
        sar = AVRational{1, 1};
    // The rate is replaced only if the chain really changed it, as an fps filter does. av_cmp_q
    // compares values, so 50/2 and 25/1 count as equal, and a sink that does not know its rate
    // leaves the source's in place.
    const AVRational r = av_buffersink_get_frame_rate(m_video->sink);
    if (r.num > 0 && r.den > 0 && av_cmp_q(r, rate) != 0)
        rate = r;
    // The graph served only to be measured. With it gone, the next configureVideoGraph call builds
    // a new one from the frame it is given.
    m_video->graph.reset();
    // The filters went with the graph; a job stopped before its first frame must not close them.
    m_video->src = m_video->sink = nullptr;
    m_video->graphKey.clear();
    return {};
}

// Makes v.graph fit the given frame and does nothing if it already does, so it can be called for
// each frame. The key holds size, pixel format and pixel aspect, for example "1920x1080:0:1/1" for
// square-pixel yuv420p; a change in any of them in mid-stream rebuilds the graph. Frames still
// inside the old graph are lost with it, so whatever is wanted from it must be drained first. The
// rate is not part of the key.
core::Status FfmpegEncoder::configureVideoGraph(VideoOut& v, const AVFrame* frame) {
    const QString key = QStringLiteral("%1x%2:%3:%4/%5")
                            .arg(frame->width)
                            .arg(frame->height)
                            .arg(frame->format)
                            .arg(frame->sample_aspect_ratio.num)
                            .arg(frame->sample_aspect_ratio.den);
    if (v.graph && key == v.graphKey)
        return {};
    v.graph.reset(avfilter_graph_alloc());
    if (!v.graph)
        return core::fail(QStringLiteral("out of memory"));
    const AVRational sar =
        frame->sample_aspect_ratio.num > 0 ? frame->sample_aspect_ratio : AVRational{1, 1};
    // The time base fixed here means that frames must enter the source with their pts in
    // microseconds, whatever time base their stream had.
    const QByteArray args = QStringLiteral("video_size=%1x%2:pix_fmt=%3:time_base=1/1000000:"
                                           "pixel_aspect=%4/%5:frame_rate=%6/%7")
                                .arg(frame->width)
                                .arg(frame->height)
                                .arg(frame->format)
                                .arg(sar.num)
                                .arg(sar.den)
                                .arg(m_outRate.num)
                                .arg(m_outRate.den)
                                .toUtf8();
    int ret = avfilter_graph_create_filter(&v.src, avfilter_get_by_name("buffer"), "in",
                                           args.constData(), nullptr, v.graph.get());
    if (ret >= 0)
        ret = avfilter_graph_create_filter(&v.sink, avfilter_get_by_name("buffersink"), "out",
                                           nullptr, nullptr, v.graph.get());
    if (ret < 0)
        return core::fail(
            QStringLiteral("cannot set up the video filters: %1").arg(avErrorText(ret)));
    // The two names are seen from the chain's side: "outputs" describes the open output of the
    // buffer source, which feeds the chain's first filter, and "inputs" the open input of the
    // sink, which takes from its last. Swapping them would make the parser fail to link the chain.
    AVFilterInOut* outputs = avfilter_inout_alloc();
    AVFilterInOut* inputs = avfilter_inout_alloc();
    outputs->name = av_strdup("in");
    outputs->filter_ctx = v.src;
    inputs->name = av_strdup("out");
    inputs->filter_ctx = v.sink;
    const QByteArray chain = v.chain.toUtf8();
    // The parser rewrites both lists, leaving whatever it did not link, so they are freed after
    // the call whether it succeeded or not.
    ret = avfilter_graph_parse_ptr(v.graph.get(), chain.constData(), &inputs, &outputs, nullptr);
    avfilter_inout_free(&inputs);
    avfilter_inout_free(&outputs);
    // Configuring links the filters for real, agrees on formats and works out sizes; the sink's
    // width, height and rate, which probeVideoGraph reads, have values only after this.
    if (ret >= 0)
        ret = avfilter_graph_config(v.graph.get(), nullptr);
    if (ret < 0) {
        v.graph.reset();
        return core::fail(QStringLiteral("the video filters \"%1\" cannot be used: %2")
                              .arg(v.chain, avErrorText(ret)));
    }
    v.graphKey = key;
    return {};
}

namespace {

// Tries the wanted format, then yuv420p, then the listed format that loses least from src. A
// wanted name that is unknown or not in the encoder's list is not an error: note receives the
// first half of a warning, which the caller completes with the format actually used. A codec
// without a list sets no limit, so any known format passes.
AVPixelFormat choosePixelFormat(const AVCodec* codec, const QString& wanted, AVPixelFormat src,
                                QString& note) {
    const AVPixelFormat* list = codec->pix_fmts;
    auto supported = [list](AVPixelFormat f) {
        if (!list)
            return true;
        for (const AVPixelFormat* p = list; *p != AV_PIX_FMT_NONE; ++p)
            if (*p == f)
                return true;
        return false;
    };
    if (!wanted.isEmpty()) {
        const AVPixelFormat f = av_get_pix_fmt(wanted.toUtf8().constData());
        if (f != AV_PIX_FMT_NONE && supported(f))
            return f;
        note = QStringLiteral("pixel format %1 is not offered by %2; ")
                   .arg(wanted, QString::fromUtf8(codec->name));
    }
    if (supported(AV_PIX_FMT_YUV420P))
        return AV_PIX_FMT_YUV420P;
    if (!list)
        return src;
    return avcodec_find_best_pix_fmt_of_list(list, src, 0, nullptr);
}

// Opens the encoder and refuses options it does not know. avcodec_open2 removes the entries it
// used from the dictionary, so whatever is left was misspelt or belongs to another encoder: a
// "prest" meant as "preset" is reported by name instead of being ignored. An open error is
// reported first, as the leftovers say little in that case. After either failure the caller's
// context pointer frees the encoder.
core::Status openWithOptions(AVCodecContext* ctx, const AVCodec* codec,
                             const QMap<QString, QString>& options) {
    AVDictionary* dict = nullptr;
    for (auto it = options.cbegin(); it != options.cend(); ++it)
        av_dict_set(&dict, it.key().toUtf8().constData(), it.value().toUtf8().constData(), 0);
    const int ret = avcodec_open2(ctx, codec, &dict);
    QStringList unused;
    const AVDictionaryEntry* e = nullptr;
    while ((e = av_dict_get(dict, "", e, AV_DICT_IGNORE_SUFFIX)))
        unused << QString::fromUtf8(e->key);
    av_dict_free(&dict);
    if (ret < 0)
        return core::fail(QStringLiteral("cannot open the encoder %1: %2")
                              .arg(QString::fromUtf8(codec->name), avErrorText(ret)));
    if (!unused.isEmpty())
        return core::fail(
            QStringLiteral("the encoder %1 has no option %2")
                .arg(QString::fromUtf8(codec->name), unused.join(QLatin1String(", "))));
    return {};
}

// Looks for an encoder by exact name first and by codec name second; an empty name takes the
// container's default codec. On a null result, missing holds the name to show to the user, and it
// is left untouched otherwise.
const AVCodec* findEncoder(const QString& name, AVCodecID fallback, QString& missing) {
    if (name.isEmpty()) {
        const AVCodec* c = avcodec_find_encoder(fallback);
        if (!c)
            missing = QString::fromUtf8(avcodec_get_name(fallback));
        return c;
    }
    const QString mapped = mapEncoderName(name);
    const AVCodec* c = avcodec_find_encoder_by_name(mapped.toUtf8().constData());
    if (!c) {
        // A codec name ("h264", "mp3") stands for its default encoder.
        const AVCodecDescriptor* d = avcodec_descriptor_get_by_name(mapped.toUtf8().constData());
        if (d)
            c = avcodec_find_encoder(d->id);
    }
    if (!c)
        missing = name;
    return c;
}

} // namespace

// Works out the output picture first and opens the encoder second, since size, rate and pixel
// format cannot change once it is open. It needs m_video from selectStreams and m_oc already
// allocated, because the container decides the default codec and the header flag.
core::Status FfmpegEncoder::openVideoEncoder() {
    const OutputDescription& o = m_job.output;
    const InputState& in = *m_inputs[size_t(m_video->input)];
    const QString label = in.label;

    // A final plain "scale=W:H" is done by the threaded converter rather than by libavfilter.
    QString chain = o.videoFilters;
    // Matches only a scale at the very end with two plain numbers. "crop=600:400,scale=300:200"
    // leaves the chain "crop=600:400" and a target of 300x200; the match includes the comma, so
    // none is left dangling. Forms such as "scale=-1:200", or a scale with flags, do not match and
    // stay with libavfilter.
    static const QRegularExpression finalScale(
        QStringLiteral("(^|,)\\s*scale=(?:w=)?(\\d+):(?:h=)?(\\d+)\\s*$"));
    if (auto m = finalScale.match(chain); m.hasMatch()) {
        m_scaleTargetW = m.captured(2).toInt();
        m_scaleTargetH = m.captured(3).toInt();
        chain = chain.left(m.capturedStart(0));
    }
    // Deinterlacing goes in front of the user's filters: cropping or scaling first would mix or
    // shift the two fields and yadif could no longer tell them apart.
    if (in.deinterlace)
        chain = chain.isEmpty() ? QStringLiteral("yadif") : QStringLiteral("yadif,") + chain;
    m_video->chain = chain;

    int w = 0, h = 0;
    AVRational rate{25, 1};
    AVRational sourceSar{1, 1};
    if (auto st = probeVideoGraph(w, h, rate, sourceSar); !st)
        return core::fail(QStringLiteral("%1: %2").arg(label, st.errorText()));
    // Without -aspect the picture keeps its display shape through any scaling.
    const AVRational sourceDar = av_mul_q(AVRational{w, h}, sourceSar);
    // The later setting wins: the size leaving the filters, then a final scale, then -s. A
    // 1920x1080 source with "scale=1280:720" and -s 640x360 is encoded at 640x360.
    if (m_scaleTargetW > 0) {
        w = m_scaleTargetW;
        h = m_scaleTargetH;
    }
    if (o.width > 0) {
        w = o.width;
        h = o.height;
    }
    if (o.frameRate.isValid())
        rate = AVRational{o.frameRate.num, o.frameRate.den};
    // Brings the fraction to lowest terms, 50/2 to 25/1, and keeps both numbers within 1048576, as
    // its inverse becomes the encoder's time base. 30000/1001 passes unchanged.
    av_reduce(&rate.num, &rate.den, rate.num, rate.den, 1 << 20);
    m_outWidth = w;
    m_outHeight = h;
    m_outRate = rate;

    QString missing;
    const AVCodec* codec = findEncoder(o.videoCodec, m_oc->oformat->video_codec, missing);
    if (!codec)
        return core::fail(
            QStringLiteral("%1: the video encoder \"%2\" is not available").arg(label, missing));
    if (codec->type != AVMEDIA_TYPE_VIDEO)
        return core::fail(
            QStringLiteral("%1: \"%2\" is not a video encoder").arg(label, o.videoCodec));
    // Only a firm 0 is a refusal. A negative answer means the muxer cannot tell, and then the
    // attempt goes ahead and avformat_write_header has the last word.
    if (avformat_query_codec(m_oc->oformat, codec->id, FF_COMPLIANCE_NORMAL) == 0)
        return core::fail(QStringLiteral("%1: the container %2 cannot hold %3 video")
                              .arg(label, QString::fromUtf8(m_oc->oformat->name),
                                   QString::fromUtf8(codec->name)));
    CodecContextPtr enc(avcodec_alloc_context3(codec));
    enc->width = w;
    enc->height = h;
    // One tick is one frame, so a frame's pts is simply its number, the same index that
    // ConstantRate passes to emit. At 30000/1001 fps, pts 30 lies at 1.001 s.
    enc->time_base = av_inv_q(rate);
    enc->framerate = rate;
    QString note;
    enc->pix_fmt = choosePixelFormat(codec, o.pixelFormat, AV_PIX_FMT_YUV420P, note);
    if (!note.isEmpty())
        log(LogLevel::Warning,
            note + QStringLiteral("using %1")
                       .arg(QString::fromUtf8(av_get_pix_fmt_name(enc->pix_fmt))));
    // The option gives the shape of the whole picture, while the encoder wants the shape of one
    // pixel, which is the display aspect times height over width. For 16:9 at 720x576 that is
    // 9216:6480, reduced to 64:45.
    if (o.aspect.isValid()) {
        av_reduce(&enc->sample_aspect_ratio.num, &enc->sample_aspect_ratio.den,
                  int64_t(o.aspect.num) * h, int64_t(o.aspect.den) * w, 65535);
    } else {
        // The same formula with the source's own display shape. A square-pixel 1920x1080 source
        // squeezed to 640x480 gets 16/9 times 480/640, so 4:3 pixels, and still plays as 16:9. An
        // unscaled source gets its own pixel aspect back.
        const AVRational sar = av_mul_q(sourceDar, AVRational{h, w});
        av_reduce(&enc->sample_aspect_ratio.num, &enc->sample_aspect_ratio.den, sar.num, sar.den,
                  65535);
    }
    if (o.videoBitRate > 0)
        enc->bit_rate = o.videoBitRate;
    if (o.minRate > 0)
        enc->rc_min_rate = o.minRate;
    if (o.maxRate > 0)
        enc->rc_max_rate = o.maxRate;
    if (o.bufSize > 0)
        enc->rc_buffer_size = int(std::min<int64_t>(o.bufSize, INT_MAX));
    // Without -threads the codec picks its own count from the cores (0), as the command line
    // does; libavcodec's default of one thread would serialise an encoder that can slice.
    enc->thread_count = o.threads;
    // The fixed quantiser scale is left out for H.264 and HEVC, where encoders such as libx264
    // have their own crf option. For the others the value goes into lambda units, 118 to a step:
    // quality 2 becomes 236, and anything below 1 counts as 1.
    const bool x26x = codec->id == AV_CODEC_ID_H264 || codec->id == AV_CODEC_ID_HEVC;
    if (o.videoQuality >= 0 && !x26x) {
        enc->flags |= AV_CODEC_FLAG_QSCALE;
        enc->global_quality = int(std::max(1.0, o.videoQuality) * FF_QP2LAMBDA);
    }
    // The tag is read as exactly four characters, so it must have that length. MKTAG puts the
    // first one in the lowest byte, as codec tags are stored.
    if (!o.videoTag.isEmpty()) {
        const QByteArray t = o.videoTag.toLatin1();
        enc->codec_tag = MKTAG(t[0], t[1], t[2], t[3]);
    }
    // Containers such as MP4 keep the codec headers once in the file header instead of in the
    // stream. The encoder has to know this before it is opened, as that is when it produces them.
    if (m_oc->oformat->flags & AVFMT_GLOBALHEADER)
        enc->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if (auto st = openWithOptions(enc.get(), codec, o.videoOptions); !st)
        return core::fail(QStringLiteral("%1: %2").arg(label, st.errorText()));
    // The stream is added only after the encoder is open, because the parameters copied to it
    // include the extradata made while opening. The video stream is added before any audio stream,
    // so it is number 0 when there is one.
    m_video->st = avformat_new_stream(m_oc, nullptr);
    avcodec_parameters_from_context(m_video->st->codecpar, enc.get());
    // This is only a wish: avformat_write_header may choose another time base for the stream, so
    // packet times have to be rescaled from the encoder's base to the stream's when they are
    // written.
    m_video->st->time_base = enc->time_base;
    m_video->st->avg_frame_rate = rate;
    m_video->st->sample_aspect_ratio = enc->sample_aspect_ratio;
    // The rate adapter must run at the encoder's rate, as its frame numbers serve as pts. A
    // negative duration means no limit to it.
    m_video->cfr.setRate(rate);
    m_video->cfr.setLimitUs(o.durationUs);
    m_video->enc = std::move(enc);
    return {};
}

// Opens the encoder for one audio output; rate and channels describe the source and apply where
// the user asked for nothing else. What the encoder cannot take is moved to the nearest thing it
// can, so everything after this must go by out.enc and not by the two arguments.
core::Status FfmpegEncoder::openAudioEncoder(AudioOut& out, int rate, int channels) {
    const OutputDescription& o = m_job.output;
    const QString label = m_inputs[size_t(out.input)]->label;
    QString missing;
    const AVCodec* codec = findEncoder(o.audioCodec, m_oc->oformat->audio_codec, missing);
    if (!codec)
        return core::fail(
            QStringLiteral("%1: the audio encoder \"%2\" is not available").arg(label, missing));
    if (codec->type != AVMEDIA_TYPE_AUDIO)
        return core::fail(
            QStringLiteral("%1: \"%2\" is not an audio encoder").arg(label, o.audioCodec));
    if (avformat_query_codec(m_oc->oformat, codec->id, FF_COMPLIANCE_NORMAL) == 0)
        return core::fail(QStringLiteral("%1: the container %2 cannot hold %3 audio")
                              .arg(label, QString::fromUtf8(m_oc->oformat->name),
                                   QString::fromUtf8(codec->name)));
    CodecContextPtr enc(avcodec_alloc_context3(codec));
    int wantRate = o.sampleRate > 0 ? o.sampleRate : rate;
    // Picks the nearest rate from the encoder's zero-ended list; on a tie the one listed first
    // stays. With 44100 and 48000 on offer, 96000 becomes 48000. A warning is logged only if the
    // user asked for the rate, not when the source's own rate has to be adapted.
    if (codec->supported_samplerates) {
        int best = codec->supported_samplerates[0];
        for (const int* r = codec->supported_samplerates; *r; ++r)
            if (std::abs(*r - wantRate) < std::abs(best - wantRate))
                best = *r;
        if (best != wantRate && o.sampleRate > 0)
            log(LogLevel::Warning, QStringLiteral("%1 does not take %2 Hz; using %3 Hz")
                                       .arg(QString::fromUtf8(codec->name))
                                       .arg(wantRate)
                                       .arg(best));
        wantRate = best;
    }
    enc->sample_rate = wantRate;
    const int wantChannels = o.channels > 0 ? o.channels : std::max(1, channels);
    av_channel_layout_default(&enc->ch_layout, wantChannels);
    // The first listed layout with the right channel count is taken, otherwise the one nearest in
    // count: six channels for an encoder that knows only mono and stereo become stereo. The list
    // ends with a layout of zero channels.
    if (codec->ch_layouts) {
        bool found = false;
        const AVChannelLayout* best = nullptr;
        for (const AVChannelLayout* l = codec->ch_layouts; l->nb_channels; ++l) {
            if (l->nb_channels == wantChannels) {
                found = true;
                av_channel_layout_uninit(&enc->ch_layout);
                av_channel_layout_copy(&enc->ch_layout, l);
                break;
            }
            if (!best || std::abs(l->nb_channels - wantChannels) <
                             std::abs(best->nb_channels - wantChannels))
                best = l;
        }
        if (!found && best) {
            av_channel_layout_uninit(&enc->ch_layout);
            av_channel_layout_copy(&enc->ch_layout, best);
        }
    }
    // The encoder's first listed format is the default. A requested one replaces it only if it is
    // in the list; otherwise it is passed over without a message.
    enc->sample_fmt = codec->sample_fmts ? codec->sample_fmts[0] : AV_SAMPLE_FMT_S16;
    if (!o.sampleFormat.isEmpty() && codec->sample_fmts) {
        const AVSampleFormat f = av_get_sample_fmt(o.sampleFormat.toUtf8().constData());
        for (const AVSampleFormat* s = codec->sample_fmts; *s != AV_SAMPLE_FMT_NONE; ++s)
            if (*s == f)
                enc->sample_fmt = f;
    }
    if (o.audioBitRate > 0)
        enc->bit_rate = o.audioBitRate;
    // Audio times count samples, so a frame's pts is the number of samples that went before it.
    enc->time_base = AVRational{1, enc->sample_rate};
    enc->thread_count = o.threads; // as for video
    if (m_oc->oformat->flags & AVFMT_GLOBALHEADER)
        enc->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if (auto st = openWithOptions(enc.get(), codec, o.audioOptions); !st)
        return core::fail(QStringLiteral("%1: %2").arg(label, st.errorText()));
    out.st = avformat_new_stream(m_oc, nullptr);
    avcodec_parameters_from_context(out.st->codecpar, enc.get());
    out.st->time_base = enc->time_base;
    // Codecs with fixed frames state their size on opening, 1024 samples for AAC and 1152 for MP3.
    // PCM and others that accept any length state none or are flagged as variable, and get frames
    // of 1024.
    out.frameSize = (codec->capabilities & AV_CODEC_CAP_VARIABLE_FRAME_SIZE) || enc->frame_size <= 0
                        ? 1024
                        : enc->frame_size;
    // Room for four frames is only the starting size, since av_audio_fifo_write enlarges the FIFO
    // when needed. ~AudioOut frees it.
    out.fifo = av_audio_fifo_alloc(enc->sample_fmt, enc->ch_layout.nb_channels, out.frameSize * 4);
    // The limit is counted in samples at the encoder's rate, not the source's: 2.5 s at 48000 Hz
    // is 120000. Without a duration maxSamples keeps its -1, meaning no limit.
    if (o.durationUs >= 0)
        out.maxSamples = av_rescale(o.durationUs, enc->sample_rate, 1000000);
    out.enc = std::move(enc);
    return {};
}

// Opens decoders for just those streams of one input that feed an output, and records which stream
// goes where. It clears earlier results first, so it can be called again for the same input.
// Program-fed inputs have no format context and need no decoder.
core::Status FfmpegEncoder::openDecoders(InputState& in) {
    in.decoders.clear();
    in.audioStreams.clear();
    in.videoStream = -1;
    if (!in.ic)
        return {};
    // A decoder the user named is tried first; an unknown name falls back to the default decoder
    // for the codec, and only the lack of both is an error.
    auto open = [&](int s) -> core::Status {
        const AVStream* st = in.ic->streams[s];
        const AVCodec* dec = nullptr;
        if (st->codecpar->codec_type == AVMEDIA_TYPE_AUDIO && !in.desc.audioDecoder.isEmpty())
            dec = avcodec_find_decoder_by_name(
                mapEncoderName(in.desc.audioDecoder).toUtf8().constData());
        else if (st->codecpar->codec_type == AVMEDIA_TYPE_VIDEO && !in.desc.videoDecoder.isEmpty())
            dec = avcodec_find_decoder_by_name(in.desc.videoDecoder.toUtf8().constData());
        if (!dec)
            dec = avcodec_find_decoder(st->codecpar->codec_id);
        if (!dec)
            return core::fail(
                QStringLiteral("%1: no decoder for stream #%2 (%3)")
                    .arg(in.label)
                    .arg(s)
                    .arg(QString::fromUtf8(avcodec_get_name(st->codecpar->codec_id))));
        CodecContextPtr ctx(avcodec_alloc_context3(dec));
        avcodec_parameters_to_context(ctx.get(), st->codecpar);
        // Packets carry times in the stream's units, and the decoder needs the time base to
        // interpret them. This and the thread count, where 0 lets the codec choose, must be set
        // before avcodec_open2.
        ctx->pkt_timebase = st->time_base;
        ctx->thread_count = 0;
        if (!in.desc.strict.isEmpty())
            av_opt_set(ctx.get(), "strict", in.desc.strict.toUtf8().constData(), 0);
        const int ret = avcodec_open2(ctx.get(), dec, nullptr);
        if (ret < 0)
            return core::fail(QStringLiteral("%1: cannot open the decoder of stream #%2: %3")
                                  .arg(in.label)
                                  .arg(s)
                                  .arg(avErrorText(ret)));
        in.decoders[s] = std::move(ctx);
        return {};
    };
    const int self = indexOf(in);
    // In a join every part feeds the outputs picked from input 0. For the third file self is 2 but
    // feed is 0, so its streams are matched to the same outputs by type and position, whatever
    // their stream numbers are.
    const int feed = m_job.join ? 0 : self;
    if (m_video && m_video->input == feed) {
        const int s = nthStream(in.ic.get(), AVMEDIA_TYPE_VIDEO, m_video->typeIndex);
        if (s >= 0) {
            if (auto st = open(s); !st)
                return st;
            in.videoStream = s;
            // Subtitles are opened only along with the video, as they are drawn into its pictures.
            // The stream is found by container id; if the file has none with that id, subpicture
            // stays null and nothing is drawn.
            if (in.subtitleStreamId >= 0)
                for (unsigned i = 0; i < in.ic->nb_streams; ++i) {
                    const AVStream* sub = in.ic->streams[i];
                    if (sub->codecpar->codec_type != AVMEDIA_TYPE_SUBTITLE ||
                        sub->id != in.subtitleStreamId)
                        continue;
                    in.subpicture = std::make_unique<SubpictureOverlay>();
                    if (auto st = in.subpicture->open(sub, in.subtitlePalette); !st)
                        return core::fail(QStringLiteral("%1: %2").arg(in.label, st.errorText()));
                    in.subtitleStream = int(i);
                }
        } else if (m_job.join) {
            log(LogLevel::Warning,
                QStringLiteral("%1: no video stream; its part has no picture").arg(in.label));
        }
    }
    for (size_t a = 0; a < m_audio.size(); ++a) {
        if (m_audio[a]->input != feed)
            continue;
        // A joined part may have fewer audio streams than the first one. That output simply gets
        // no entry for this part, and the part is still used.
        const int s = nthStream(in.ic.get(), AVMEDIA_TYPE_AUDIO, m_audio[a]->typeIndex);
        if (s < 0)
            continue;
        if (auto st = open(s); !st)
            return st;
        in.audioStreams[s] = int(a);
    }
    return {};
}

// Runs each check that can fail before the output file is opened, so a missing encoder or an
// unreadable input leaves an existing file of that name untouched. The order is fixed: streams are
// picked from opened inputs, encoders need the picks and the container, and the header needs every
// stream added. m_prepared is set last, and a prepared job refuses a second call.
core::Status FfmpegEncoder::prepare(const JobDescription& job) {
    if (m_running || m_prepared)
        return core::fail(QStringLiteral("the job is already prepared"));
    m_job = job;
    if (m_job.inputs.isEmpty())
        return core::fail(QStringLiteral("the job has no input"));
    const OutputDescription& o = m_job.output;
    if (o.fileName.isEmpty())
        return core::fail(QStringLiteral("the job has no output file"));

    for (int i = 0; i < m_job.inputs.size(); ++i) {
        auto in = std::make_unique<InputState>();
        in->desc = m_job.inputs[i];
        in->label = inputLabel(in->desc, i);
        if (m_job.join && in->desc.kind != InputKind::File)
            return core::fail(QStringLiteral("%1: only files can be joined").arg(in->label));
        auto st = openInput(i, *in);
        if (st && m_job.join && in->programFed())
            st = core::fail(
                QStringLiteral("%1: an input read by the program cannot be joined").arg(in->label));
        // Outside a join, one bad input ends the preparation. In a join the later inputs move up,
        // so a position in m_inputs may differ from the number in the job; the label was made from
        // the original number and still shows it.
        if (!st) {
            if (!m_job.join)
                return st;
            // A joined input that cannot be opened is reported and left out.
            log(LogLevel::Error, st.errorText());
            continue;
        }
        m_inputs.push_back(std::move(in));
    }
    if (m_inputs.empty())
        return core::fail(QStringLiteral("none of the inputs could be opened"));

    // Parts played one after another add up, while inputs used side by side last as long as the
    // longest: 60 s and 90 s give 150 s joined and 90 s otherwise. An output start is then
    // subtracted, and a given output duration replaces the result outright, even if the inputs are
    // shorter.
    for (const auto& in : m_inputs)
        m_totalUs += in->durationUs;
    if (!m_job.join) {
        m_totalUs = 0;
        for (const auto& in : m_inputs)
            m_totalUs = std::max(m_totalUs, in->durationUs);
    }
    if (o.startUs > 0)
        m_totalUs = std::max<int64_t>(0, m_totalUs - o.startUs);
    if (o.durationUs >= 0)
        m_totalUs = o.durationUs;

    if (auto st = selectStreams(); !st)
        return st;

    const QByteArray path = QFile::encodeName(o.fileName);
    const QByteArray format = o.format.toUtf8();
    // A null format lets libavformat choose the container from the file name's extension.
    int ret = avformat_alloc_output_context2(
        &m_oc, nullptr, format.isEmpty() ? nullptr : format.constData(), path.constData());
    if (ret < 0 || !m_oc)
        return core::fail(QStringLiteral("%1: cannot choose a container for \"%2\"%3")
                              .arg(m_inputs.front()->label, o.fileName,
                                   o.format.isEmpty()
                                       ? QString()
                                       : QStringLiteral(" (format %1)").arg(o.format)));

    if (m_video) {
        if (auto st = openVideoEncoder(); !st)
            return st;
    }
    // Each output starts from the facts of its own source, with 44100 Hz and stereo standing in
    // for values a file does not state. A channel count from the resolver overrides the one in the
    // stream.
    for (auto& a : m_audio) {
        const InputState& in = *m_inputs[size_t(a->input)];
        int rate = 44100, channels = 2;
        if (in.desc.pcmSource) {
            rate = in.desc.sampleRate;
            channels = in.desc.channels;
        } else {
            const int s = nthStream(in.ic.get(), AVMEDIA_TYPE_AUDIO, a->typeIndex);
            const AVCodecParameters* par = in.ic->streams[s]->codecpar;
            rate = par->sample_rate > 0 ? par->sample_rate : 44100;
            channels = par->ch_layout.nb_channels > 0 ? par->ch_layout.nb_channels : 2;
            if (in.audioChannels > 0)
                channels = in.audioChannels;
        }
        if (auto st = openAudioEncoder(*a, rate, channels); !st)
            return st;
    }
    if (!m_job.join) {
        for (auto& in : m_inputs) {
            if (auto st = openDecoders(*in); !st)
                return st;
            // A file none of whose streams is taken is not read at all.
            if (!in->programFed() && in->decoders.empty())
                in->ended = true;
        }
    } else {
        // Every joined part is checked now; a part that cannot be decoded is left out.
        for (auto it = m_inputs.begin(); it != m_inputs.end();) {
            // This is a trial: the decoders are dropped again once a part has passed, so a long
            // list of parts does not keep them all open at once. Since openDecoders clears its
            // results first, it can be run again for a part.
            if (auto st = openDecoders(**it); !st) {
                log(LogLevel::Error, st.errorText());
                it = m_inputs.erase(it);
            } else {
                (*it)->decoders.clear();
                ++it;
            }
        }
        if (m_inputs.empty())
            return core::fail(QStringLiteral("none of the inputs could be decoded"));
    }

    // Some muxers do their own output and must not be given a pb. For the rest, the "file:" prefix
    // stops FFmpeg from taking the part of a name before a colon, as in "take:1.mkv", for a
    // protocol.
    if (!(m_oc->oformat->flags & AVFMT_NOFILE)) {
        ret =
            avio_open(&m_oc->pb, (QByteArrayLiteral("file:") + path).constData(), AVIO_FLAG_WRITE);
        if (ret < 0)
            return core::fail(QStringLiteral("%1: cannot write \"%2\": %3")
                                  .arg(m_inputs.front()->label, o.fileName, avErrorText(ret)));
    }
    ret = avformat_write_header(m_oc, nullptr);
    if (ret < 0) {
        // Releases the output at once; m_oc becomes null, so the destructor's later call finds
        // nothing left to do.
        closeOutput(true);
        return core::fail(QStringLiteral("%1: cannot start the output \"%2\": %3")
                              .arg(m_inputs.front()->label, o.fileName, avErrorText(ret)));
    }
    m_headerWritten = true;
    m_prepared = true;
    return {};
}

// Can be called more than once, as a null m_oc ends it. The file is closed before the context that
// holds its handle is freed, and removed only after that. Removal also needs m_headerWritten: a
// job that failed before opening its output must not delete a file that was already there under
// that name.
void FfmpegEncoder::closeOutput(bool removeFile) {
    if (!m_oc)
        return;
    if (m_oc->pb && !(m_oc->oformat->flags & AVFMT_NOFILE))
        avio_closep(&m_oc->pb);
    avformat_free_context(m_oc);
    m_oc = nullptr;
    if (removeFile && m_headerWritten)
        QFile::remove(m_job.output.fileName);
}

} // namespace media::detail
