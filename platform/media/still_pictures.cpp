/*
 * Turns a QImage into a GIF or HD Photo file and reads HD Photo back. The GIF path copies the
 * picture into a BGRA frame, runs it through a filter graph that yields a palette frame, then
 * encodes and muxes that one frame. The HD Photo functions carry a single error code through a row
 * of guarded steps: the first negative value skips the later ones, and control still reaches the
 * releases at the end. No state is kept between calls.
 */
#include "platform/media/still_pictures.h"

#include "platform/media/av_common.h"

extern "C" {
#include <libavfilter/buffersink.h>
#include <libavfilter/buffersrc.h>
}

#include <QFile>

#include <cstring>
#include <vector>

// libjxr's headers are C and define their own integer and GUID types.
extern "C" {
#include <JXRGlue.h>
}

namespace media {

namespace {

using namespace detail;

core::Status avFail(const QString& what, int code) {
    return core::Status::fail(what + QStringLiteral(": ") + avErrorText(code), code);
}

// picture as an opaque BGRA frame.
FramePtr bgraFrame(const QImage& picture) {
    // Format_RGB32 drops the alpha channel and, on a little-endian machine, lies in memory as B,
    // G, R, 0xFF, which is what AV_PIX_FMT_BGRA describes.
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
    FramePtr f = makeFrame();
    f->format = AV_PIX_FMT_BGRA;
    f->width = rgb.width();
    f->height = rgb.height();
    if (av_frame_get_buffer(f.get(), 0) < 0)
        return nullptr;
    // linesize may be wider than width * 4 because FFmpeg picks the alignment (the 0 above), so
    // rows are copied one at a time: a 5-pixel row is 20 bytes of pixels, then any padding.
    for (int y = 0; y < rgb.height(); ++y)
        std::memcpy(f->data[0] + ptrdiff_t(y) * f->linesize[0], rgb.constScanLine(y),
                    size_t(rgb.width()) * 4);
    return f;
}

// The picture reduced to its own palette (pal8) through palettegen and paletteuse.
core::Result<FramePtr> paletteFrame(const AVFrame* bgra) {
    GraphPtr graph(avfilter_graph_alloc());
    AVFilterContext* src = nullptr;
    AVFilterContext* sink = nullptr;
    const QByteArray args = QStringLiteral("video_size=%1x%2:pix_fmt=%3:time_base=1/25")
                                .arg(bgra->width)
                                .arg(bgra->height)
                                .arg(int(AV_PIX_FMT_BGRA))
                                .toLatin1();
    int r = avfilter_graph_create_filter(&src, avfilter_get_by_name("buffer"), "in",
                                         args.constData(), nullptr, graph.get());
    if (r >= 0)
        r = avfilter_graph_create_filter(&sink, avfilter_get_by_name("buffersink"), "out", nullptr,
                                         nullptr, graph.get());
    if (r < 0)
        return core::Result<FramePtr>::fail(QStringLiteral("GIF filters: ") + avErrorText(r));
    // The names are seen from outside the parsed text: its open input, labelled "in" by default,
    // is fed by src, hence outputs; its open output "out" runs into sink, hence inputs.
    AVFilterInOut* outputs = avfilter_inout_alloc();
    AVFilterInOut* inputs = avfilter_inout_alloc();
    outputs->name = av_strdup("in");
    outputs->filter_ctx = src;
    inputs->name = av_strdup("out");
    inputs->filter_ctx = sink;
    r = avfilter_graph_parse_ptr(graph.get(),
                                 "split[a][b];[a]palettegen=stats_mode=single[p];"
                                 "[b][p]paletteuse=dither=none",
                                 &inputs, &outputs, nullptr);
    // The parser hands back whatever it left unlinked, so both lists are freed whether it
    // succeeded or not.
    avfilter_inout_free(&inputs);
    avfilter_inout_free(&outputs);
    if (r >= 0)
        r = avfilter_graph_config(graph.get(), nullptr);
    // av_buffersrc_add_frame takes over the reference it is given and leaves the frame empty, so
    // it gets a clone and the caller's frame stays intact.
    FramePtr in = cloneFrame(bgra);
    if (r >= 0)
        r = av_buffersrc_add_frame(src, in.get());
    // palettegen gives its palette at the end of its input.
    if (r >= 0)
        r = av_buffersrc_add_frame(src, nullptr);
    FramePtr out = makeFrame();
    if (r >= 0)
        r = av_buffersink_get_frame(sink, out.get());
    if (r < 0)
        return core::Result<FramePtr>::fail(QStringLiteral("GIF palette: ") + avErrorText(r));
    return out;
}

} // namespace

core::Status writeGifPicture(const QImage& picture, const QString& path) {
    if (picture.isNull())
        return core::Status::fail(QStringLiteral("No picture to write"));
    FramePtr bgra = bgraFrame(picture);
    if (!bgra)
        return core::Status::fail(QStringLiteral("Out of memory"));
    auto pal = paletteFrame(bgra.get());
    if (!pal)
        return core::Status::fail(pal.errorText());
    AVFrame* frame = pal.value().get();

    const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_GIF);
    CodecContextPtr enc(avcodec_alloc_context3(codec));
    enc->width = frame->width;
    enc->height = frame->height;
    enc->pix_fmt = AV_PIX_FMT_PAL8;
    enc->time_base = AVRational{1, 25};
    int r = avcodec_open2(enc.get(), codec, nullptr);
    if (r < 0)
        return avFail(QStringLiteral("GIF encoder"), r);

    AVFormatContext* oc = nullptr;
    const QByteArray file = QFile::encodeName(path);
    r = avformat_alloc_output_context2(&oc, nullptr, "gif", file.constData());
    if (r < 0)
        return avFail(path, r);
    // avformat_free_context does not close pb, so the deleter does that first. From here on each
    // return, early or not, closes the file through owner.
    std::unique_ptr<AVFormatContext, void (*)(AVFormatContext*)> owner(oc, [](AVFormatContext* c) {
        if (c->pb)
            avio_closep(&c->pb);
        avformat_free_context(c);
    });
    AVStream* st = avformat_new_stream(oc, nullptr);
    avcodec_parameters_from_context(st->codecpar, enc.get());
    st->time_base = enc->time_base;
    r = avio_open(&oc->pb, file.constData(), AVIO_FLAG_WRITE);
    if (r < 0)
        return avFail(path, r);
    AVDictionary* opts = nullptr;
    av_dict_set(&opts, "loop", "-1", 0); // a still picture: no loop block
    r = avformat_write_header(oc, &opts);
    av_dict_free(&opts);
    if (r < 0)
        return avFail(path, r);
    frame->pts = 0;
    r = avcodec_send_frame(enc.get(), frame);
    // The null frame tells the encoder that no more input follows, so the loop below ends with
    // AVERROR_EOF instead of a request for more.
    if (r >= 0)
        r = avcodec_send_frame(enc.get(), nullptr);
    PacketPtr pkt(av_packet_alloc());
    while (r >= 0) {
        r = avcodec_receive_packet(enc.get(), pkt.get());
        if (r < 0)
            break;
        // avformat_write_header may have replaced the stream's time base, so packet times are
        // converted from the encoder's units to the stream's.
        av_packet_rescale_ts(pkt.get(), enc->time_base, st->time_base);
        pkt->stream_index = st->index;
        r = av_interleaved_write_frame(oc, pkt.get());
    }
    // r holds the first failure from sending, receiving or writing. A good run writes its packet
    // with r at 0 or above, then the next receive returns AVERROR_EOF, the one code that counts as
    // success here.
    if (r != AVERROR_EOF)
        return avFail(path, r);
    // Flushes packets still queued and ends the GIF, so it must come before owner closes the file.
    r = av_write_trailer(oc);
    if (r < 0)
        return avFail(path, r);
    return core::Status();
}

namespace {

core::Status jxrFail(const QString& path, ERR err) {
    return core::Status::fail(QStringLiteral("HD Photo %1: error %2").arg(path).arg(int(err)),
                              int(err));
}

} // namespace

core::Status writeHdPhoto(const QImage& picture, const QString& path) {
    if (picture.isNull())
        return core::Status::fail(QStringLiteral("No picture to write"));
    // libjxr's file stream cannot be closed after a failed open: the file must be writable
    // before it is asked.
    {
        // Opening for writing creates the file or empties an existing one; the inner scope closes
        // it again before libjxr opens the same path.
        QFile probe(path);
        if (!probe.open(QIODevice::WriteOnly))
            return core::Status::fail(path + QStringLiteral(": ") + probe.errorString());
    }
    // 24-bit BGR, rows padded to four bytes as the encoder reads them.
    const QImage rgb = picture.convertToFormat(QImage::Format_BGR888);
    PKFactory* factory = nullptr;
    PKCodecFactory* codecs = nullptr;
    PKImageEncode* encoder = nullptr;
    struct WMPStream* stream = nullptr;
    const QByteArray file = QFile::encodeName(path);
    ERR err = PKCreateFactory(&factory, PK_SDK_VERSION);
    if (err >= 0)
        err = PKCreateCodecFactory(&codecs, WMP_SDK_VERSION);
    // The stream first: an encoder released before it was given one crashes.
    if (err >= 0) {
        err = factory->CreateStreamFromFilename(&stream, file.constData(), "wb");
        if (err < 0)
            stream = nullptr;
    }
    if (err >= 0)
        err = codecs->CreateCodec(&IID_PKImageWmpEncode, reinterpret_cast<void**>(&encoder));
    if (err >= 0) {
        CWMIStrCodecParam params;
        std::memset(&params, 0, sizeof params);
        params.cfColorFormat = YUV_444;
        params.bdBitDepth = BD_LONG;
        params.bfBitstreamFormat = FREQUENCY;
        params.bProgressiveMode = TRUE;
        params.olOverlap = OL_ONE;
        params.sbSubband = SB_ALL;
        params.uiDefaultQPIndex = 1; // lossless
        err = encoder->Initialize(encoder, stream, &params, sizeof params);
        if (err >= 0)
            stream = nullptr; // the encoder closes it
    }
    if (err >= 0)
        err = encoder->SetPixelFormat(encoder, GUID_PKPixelFormat24bppBGR);
    if (err >= 0)
        err = encoder->SetSize(encoder, rgb.width(), rgb.height());
    if (err >= 0)
        err = encoder->SetResolution(encoder, 96.0f, 96.0f);
    // Pixel format and size have to be set before this call. The stride is passed because rows are
    // padded: 5 pixels take 15 bytes, but bytesPerLine() is 16.
    if (err >= 0)
        err = encoder->WritePixels(encoder, U32(rgb.height()), const_cast<U8*>(rgb.constBits()),
                                   U32(rgb.bytesPerLine()));
    if (encoder)
        encoder->Release(&encoder);
    // Still set only if the file was opened but the encoder was not created or Initialize returned
    // an error.
    if (stream)
        stream->Close(&stream);
    if (codecs)
        codecs->Release(&codecs);
    if (factory)
        factory->Release(&factory);
    // The probe has already created or emptied the file, so a failed write leaves nothing worth
    // keeping. Removal waits until the encoder and the stream have been released.
    if (err < 0) {
        QFile::remove(path);
        return jxrFail(path, err);
    }
    return core::Status();
}

core::Result<QImage> readHdPhoto(const QString& path) {
    PKCodecFactory* codecs = nullptr;
    PKImageDecode* decoder = nullptr;
    PKFormatConverter* converter = nullptr;
    const QByteArray file = QFile::encodeName(path);
    I32 width = 0;
    I32 height = 0;
    QImage out;
    ERR err = PKCreateCodecFactory(&codecs, WMP_SDK_VERSION);
    if (err >= 0)
        err = codecs->CreateDecoderFromFile(file.constData(), &decoder);
    if (err >= 0)
        err = codecs->CreateFormatConverter(&converter);
    if (err >= 0) {
        char ext[] = ".bmp";
        err = converter->Initialize(converter, decoder, ext, GUID_PKPixelFormat24bppBGR);
    }
    if (err >= 0)
        err = decoder->GetSize(decoder, &width, &height);
    // A QImage of zero or negative size would have no buffer for Copy to fill; such a size becomes
    // an ordinary error and takes the same way out.
    if (err >= 0 && (width <= 0 || height <= 0))
        err = WMP_errFail;
    if (err >= 0) {
        out = QImage(width, height, QImage::Format_BGR888);
        const PKRect rect = {0, 0, width, height};
        err = converter->Copy(converter, &rect, out.bits(), U32(out.bytesPerLine()));
    }
    // Released in the reverse order of creation, as the converter was set up on the decoder. Each
    // test covers a step that was not reached.
    if (converter)
        converter->Release(&converter);
    if (decoder)
        decoder->Release(&decoder);
    if (codecs)
        codecs->Release(&codecs);
    if (err < 0)
        return core::Result<QImage>::fail(jxrFail(path, err).errorText(), int(err));
    return out.convertToFormat(QImage::Format_RGB888);
}

} // namespace media
