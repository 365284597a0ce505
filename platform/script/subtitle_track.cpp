/*
 * Loads subtitles from a text file or a media stream and blends them onto planar YUV pictures at a
 * given time. Text of either origin becomes one ASS document that libass parses into a track;
 * bitmap streams are decoded up front into a list of timed YUVA pictures. Both loaders fill the
 * same Impl, and whether its `track` is set decides which path drawOnto takes. FFmpeg decodes cues
 * in both cases, and for .srt files it also turns the markup into ASS text. A loader that fails
 * returns null with `error` filled, and the half-built object frees what it had created.
 */
#include "platform/script/subtitle_track.h"

#include "platform/draw/font_config.h"
#include "platform/ini/legacy_codec.h"

#include <QStringDecoder>

extern "C" {
#include <ass/ass.h>
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>

namespace script {
namespace {

// The default text style when an .srt file has no ".style" file beside it: Tahoma 22 bold,
// white with a black outline of 2 and shadow of 3, bottom centre, margins 20.
constexpr const char* kDefaultHeader =
    "[Script Info]\nScriptType: v4.00+\nPlayResX: 384\nPlayResY: 288\n\n[V4+ Styles]\n"
    "Format: Name, Fontname, Fontsize, PrimaryColour, SecondaryColour, OutlineColour, "
    "BackColour, Bold, Italic, Underline, StrikeOut, ScaleX, ScaleY, Spacing, Angle, "
    "BorderStyle, Outline, Shadow, Alignment, MarginL, MarginR, MarginV, Encoding\n"
    "Style: Default,Tahoma,22,&H00FFFFFF,&H0000FFFF,&H00000000,&H80000000,1,0,0,0,100,100,0,"
    "0,1,2,3,2,20,20,20,1\n";

// Looks up the code page for a style's Encoding number, such as 134 to 936 or 204 to 1251. A
// number outside the table gives 0, which subtitleBytesAsUtf8 takes as "leave the bytes alone".
// Charset 1 is absent here because that function handles it on its own.
int codePageOfCharset(int charset) {
    static const std::map<int, int> kPages = {
        {128, 932}, {129, 949},  {134, 936},  {136, 950},  {222, 874},  {238, 1250}, {204, 1251},
        {0, 1252},  {161, 1253}, {162, 1254}, {177, 1255}, {178, 1256}, {186, 1257}, {163, 1258}};
    const auto it = kPages.find(charset);
    return it == kPages.end() ? 0 : it->second;
}

// The Encoding field (the last) of the style text's "Style: Default," line; 1 when none.
int styleCharset(const std::string& style) {
    const size_t at = style.find("Style: Default,");
    if (at == std::string::npos)
        return 1;
    // The line is cut before its CR or LF, so the last field holds just the number. The search
    // text contains a comma, so rfind below finds one.
    const size_t end = style.find_first_of("\r\n", at);
    const std::string line = style.substr(at, end == std::string::npos ? end : end - at);
    const size_t comma = line.rfind(',');
    try {
        // stoi throws on an empty or non-numeric field, and that ends in the same 1 as a missing
        // style line.
        return std::stoi(line.substr(comma + 1));
    } catch (...) {
        return 1;
    }
}

// Binary mode keeps the bytes as stored, so CR characters and a byte order mark reach the callers,
// which strip them. `ok` tells whether the file could be opened; an empty file gives true and an
// empty string.
std::string readAll(const std::string& path, bool* ok) {
    std::ifstream in(path, std::ios::binary);
    *ok = bool(in);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Just `s` is lowered, so `tail` must be given in lower case: "MOVIE.SRT" matches ".srt".
bool lowerEndsWith(const std::string& s, const char* tail) {
    const std::string t(tail);
    if (s.size() < t.size())
        return false;
    for (size_t i = 0; i < t.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(s[s.size() - t.size() + i])) != t[i])
            return false;
    }
    return true;
}

// "00:01:02,345" as milliseconds, or -1.
int64_t srtTime(const std::string& t) {
    int h = 0, m = 0, s = 0, ms = 0;
    // The separator before the milliseconds may be a comma or a dot and is matched without being
    // stored, so a full match counts 4 values, not 5. "00:01:02,345" gives 62 seconds and 345,
    // that is 62345.
    if (std::sscanf(t.c_str(), "%d:%d:%d%*[,.]%d", &h, &m, &s, &ms) != 4)
        return -1;
    return ((int64_t(h) * 60 + m) * 60 + s) * 1000 + ms;
}

// ASS times have centiseconds, so the last millisecond digit is dropped, not rounded: 3723456
// becomes "1:02:03.45".
std::string assTime(int64_t ms) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%d:%02d:%02d.%02d", int(ms / 3600000), int(ms / 60000 % 60),
                  int(ms / 1000 % 60), int(ms / 10 % 100));
    return buf;
}

// The SRT cues as ASS "Dialogue:" lines in the Default style.
std::string srtEvents(const std::string& text) {
    const AVCodec* codec = avcodec_find_decoder(AV_CODEC_ID_SUBRIP);
    AVCodecContext* ctx = codec ? avcodec_alloc_context3(codec) : nullptr;
    if (!ctx)
        return {};
    // The packets below carry milliseconds, and the decoder has to know that before it is opened.
    ctx->pkt_timebase = AVRational{1, 1000};
    if (avcodec_open2(ctx, codec, nullptr) < 0) {
        avcodec_free_context(&ctx);
        return {};
    }
    std::string events;
    std::istringstream in(text);
    std::string line;
    AVPacket* packet = av_packet_alloc();
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // Anything before a timing line is skipped here, which is how cue numbers and stray blank
        // lines drop out.
        const size_t arrow = line.find("-->");
        if (arrow == std::string::npos)
            continue;
        const int64_t start = srtTime(line.substr(0, arrow));
        const int64_t end =
            srtTime(line.substr(arrow + 3 + line.substr(arrow + 3).find_first_not_of(' ')));
        std::string cue;
        // The cue's text runs to the next blank line or the end of the file. It is consumed before
        // the times are checked, so a cue with bad times is dropped whole and reading resumes at
        // the next one.
        while (std::getline(in, line)) {
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            if (line.empty())
                break;
            cue += (cue.empty() ? "" : "\n") + line;
        }
        if (start < 0 || end <= start || cue.empty())
            continue;
        // av_new_packet overwrites the packet's fields without releasing them, so the previous
        // cue's buffer must be let go first.
        av_packet_unref(packet);
        if (av_new_packet(packet, int(cue.size())) < 0)
            break;
        std::copy(cue.begin(), cue.end(), packet->data);
        packet->pts = start;
        packet->duration = end - start;
        AVSubtitle sub{};
        int got = 0;
        if (avcodec_decode_subtitle2(ctx, &sub, &got, packet) >= 0 && got) {
            for (unsigned i = 0; i < sub.num_rects; ++i) {
                const char* ass = sub.rects[i]->ass;
                if (!ass)
                    continue;
                // "ReadOrder,Layer,Style,Name,MarginL,MarginR,MarginV,Effect,Text"
                std::string fields(ass);
                size_t from = 0;
                int commas = 0;
                // Text is the ninth field and may hold commas itself, so exactly 8 commas are
                // stepped over and the rest is kept whole: "0,0,Default,,0,0,0,,Hello, you" leaves
                // "Hello, you". An event with fewer commas is skipped.
                while (commas < 8 && from <= fields.size()) {
                    const size_t comma = fields.find(',', from);
                    if (comma == std::string::npos)
                        break;
                    from = comma + 1;
                    ++commas;
                }
                if (commas < 8)
                    continue;
                // The times come from the file's own timing line, not from the decoder, and layer,
                // style and margins are fixed so that the header's Default style governs the look.
                events += "Dialogue: 0," + assTime(start) + "," + assTime(end) +
                          ",Default,,0,0,0,," + fields.substr(from) + "\n";
            }
            avsubtitle_free(&sub);
        }
    }
    av_packet_free(&packet);
    avcodec_free_context(&ctx);
    return events;
}

bool isTextCodec(AVCodecID id) {
    return id == AV_CODEC_ID_SUBRIP || id == AV_CODEC_ID_TEXT || id == AV_CODEC_ID_ASS ||
           id == AV_CODEC_ID_SSA;
}

bool isBitmapCodec(AVCodecID id) {
    return id == AV_CODEC_ID_HDMV_PGS_SUBTITLE || id == AV_CODEC_ID_DVD_SUBTITLE;
}

// avformat_close_input wants the address of the pointer and nulls it; here that is the local copy,
// which is enough because unique_ptr is done with its own.
struct FormatCloser {
    void operator()(AVFormatContext* c) const { avformat_close_input(&c); }
};
using FormatPtr = std::unique_ptr<AVFormatContext, FormatCloser>;

// The media file with its streams' facts. `headerOnly`: a container whose header lists every
// stream (Matroska, MP4) is not probed further (probing decodes frames of every stream).
FormatPtr openMedia(const std::string& path, bool headerOnly = false) {
    AVFormatContext* ic = nullptr;
    // On failure avformat_open_input frees the context itself, so nothing is left to close.
    if (avformat_open_input(&ic, path.c_str(), nullptr, nullptr) < 0)
        return {};
    // AVFMTCTX_NOHEADER means that streams may still turn up while packets are read. Such a file
    // is probed even when `headerOnly` is set, since its stream list may be incomplete.
    if (headerOnly && !(ic->ctx_flags & AVFMTCTX_NOHEADER) && ic->nb_streams > 0)
        return FormatPtr(ic);
    if (avformat_find_stream_info(ic, nullptr) < 0) {
        avformat_close_input(&ic);
        return {};
    }
    return FormatPtr(ic);
}

// A decoded event ("ReadOrder,Layer,Style,Name,MarginL,MarginR,MarginV,Effect,Text") as a
// "Dialogue:" line of its time.
std::string dialogueOf(const std::string& fields, int64_t startMs, int64_t endMs) {
    // ReadOrder is dropped, Layer is kept and the two times go in after it.
    // "5,0,Default,,0,0,0,,Hi" from 1000 to 2500 becomes "Dialogue:
    // 0,0:00:01.00,0:00:02.50,Default,,0,0,0,,Hi". With fewer than two commas the result is empty,
    // so appending it changes nothing.
    const size_t first = fields.find(',');
    const size_t second = first == std::string::npos ? first : fields.find(',', first + 1);
    if (second == std::string::npos)
        return {};
    return "Dialogue: " + fields.substr(first + 1, second - first - 1) + "," + assTime(startMs) +
           "," + assTime(endMs) + "," + fields.substr(second + 1) + "\n";
}

} // namespace

// A picture of a bitmap subtitle: Y, U, V and alpha per pixel, placed on its canvas.
struct BitmapRect {
    // Position and size are in canvas units, not frame pixels; drawBitmaps does the scaling.
    int x = 0, y = 0, w = 0, h = 0;
    // Four bytes per pixel, row after row without padding, so w * h * 4 in all.
    std::vector<uint8_t> yuva;
};
// Shown from startMs up to, but not including, endMs, so a cue that ends where the next begins
// never shares a moment with it.
struct BitmapCue {
    int64_t startMs = 0;
    int64_t endMs = INT64_MAX; // until the next cue when the stream gives no end
    std::vector<BitmapRect> rects;
};

namespace {

// Expands a paletted picture once at load time, so that drawing needs no palette or colour
// conversion.
BitmapRect bitmapOf(const AVSubtitleRect& r) {
    BitmapRect b;
    b.x = r.x;
    b.y = r.y;
    b.w = r.w;
    b.h = r.h;
    b.yuva.resize(size_t(r.w) * size_t(r.h) * 4);
    const auto* palette = reinterpret_cast<const uint32_t*>(r.data[1]);
    for (int y = 0; y < r.h; ++y)
        for (int x = 0; x < r.w; ++x) {
            const int index = r.data[0][y * r.linesize[0] + x];
            // Palette entries are 32-bit words with alpha in the top byte. An index beyond the
            // palette reads as 0, which is fully transparent, instead of running past the table.
            const uint32_t argb = index < r.nb_colors ? palette[index] : 0;
            const int a = int(argb >> 24), red = int((argb >> 16) & 0xFF),
                      g = int((argb >> 8) & 0xFF), bl = int(argb & 0xFF);
            uint8_t* px = &b.yuva[(size_t(y) * size_t(r.w) + size_t(x)) * 4];
            // Integer RGB to limited-range YUV, the same formula drawOnto uses for text. White
            // gives (220 * 255 + 128) >> 8 = 219, plus 16 = 235, and black gives 16; both have
            // chroma 128. The colour is not multiplied by alpha, which is applied when blending.
            px[0] = uint8_t(((66 * red + 129 * g + 25 * bl + 128) >> 8) + 16);
            px[1] = uint8_t(((-38 * red - 74 * g + 112 * bl + 128) >> 8) + 128);
            px[2] = uint8_t(((112 * red - 94 * g - 18 * bl + 128) >> 8) + 128);
            px[3] = uint8_t(a);
        }
    return b;
}

} // namespace

// A UTF-8 byte order mark settles the matter whatever `charset` says, and is removed. Otherwise
// charset 1 means "detect": valid UTF-8, plain ASCII included, is returned as it is and anything
// else is read as page 932. Other charsets go through the table, and one without a known page
// returns the bytes unchanged.
std::string subtitleBytesAsUtf8(const std::string& bytes, int charset) {
    if (bytes.rfind("\xEF\xBB\xBF", 0) == 0)
        return bytes.substr(3);
    const QByteArrayView view(bytes.data(), qsizetype(bytes.size()));
    int page = codePageOfCharset(charset);
    if (charset == 1) {
        // The decoder works lazily: the conversion to QString is what runs it, so hasError means
        // something only after that otherwise unused result has been made.
        QStringDecoder utf8(QStringDecoder::Utf8);
        (void)QString(utf8(view));
        if (!utf8.hasError())
            return bytes;
        page = 932;
    }
    if (page == 0 || !ini::knowsCodePage(page))
        return bytes;
    return ini::decodeCodePage(page, view).toUtf8().toStdString();
}

// Owns the three libass objects, which ~SubtitleTrack frees. A null `track` marks a bitmap stream,
// for which `cues` and the canvas size are used instead. The frame size is the one last given to
// the renderer; starting at 0 makes the first drawOnto set it.
struct SubtitleTrack::Impl {
    ASS_Library* library = nullptr;
    ASS_Renderer* renderer = nullptr;
    ASS_Track* track = nullptr;
    int frameWidth = 0;
    int frameHeight = 0;
    // A bitmap stream's pictures, in time order, on a canvas of this size (0: the frame's).
    std::vector<BitmapCue> cues;
    int canvasWidth = 0;
    int canvasHeight = 0;
};

namespace {

// `data` is the raw font file; a string serves as a byte buffer here, and its size, not a
// terminator, marks the end.
struct Font {
    std::string name;
    std::string data;
};

// The libass objects for a text document, with extra fonts the document may name.
bool startTextRenderer(SubtitleTrack::Impl& d, const std::string& document,
                       const std::vector<Font>& fonts) {
    d.library = ass_library_init();
    if (!d.library)
        return false;
    // Only libass's errors reach the log.
    ass_set_message_cb(
        d.library,
        [](int level, const char* format, va_list args, void*) {
            if (level <= 1)
                std::vfprintf(stderr, format, args);
        },
        nullptr);
    // On any failure below, the objects made so far stay in `d` for its owner's destructor, so
    // this function never frees them. load also looks at which of them exist to word its error.
    for (const Font& f : fonts)
        ass_add_font(d.library, f.name.c_str(), f.data.data(), int(f.data.size()));
    d.renderer = ass_renderer_init(d.library);
    if (!d.renderer)
        return false;
    // The suite's font configuration (its "Tahoma" alias) and the overlay text's fallback
    // family, so that subtitles and overlay text come out in one face.
    const std::string config = draw::fontConfigFile().toStdString();
    const std::string fallback = draw::fallbackFontFamily().toStdString();
    // An empty fallback name is replaced by "sans-serif", and an empty configuration path is
    // passed as null, which leaves the choice of configuration to libass.
    ass_set_fonts(d.renderer, nullptr, fallback.empty() ? "sans-serif" : fallback.c_str(),
                  ASS_FONTPROVIDER_AUTODETECT, config.empty() ? nullptr : config.c_str(), 1);
    // The null last argument names no code page, so libass does no conversion of its own; load
    // converts .srt text to UTF-8 before it gets here.
    d.track =
        ass_read_memory(d.library, const_cast<char*>(document.data()), document.size(), nullptr);
    return d.track != nullptr;
}

} // namespace

// Picks the first subtitle stream flagged as default, or the first subtitle stream when none is
// flagged: with subtitles at 2 and 3 and the flag on 3, the answer is 3. The result is -1 both
// when there is no stream and when the chosen one cannot be drawn; `unsupported` is set just in
// the second case. No other stream is tried then.
int ownSubtitleStream(const std::string& path, std::string* unsupported) {
    const FormatPtr ic = openMedia(path, true);
    if (!ic)
        return -1;
    int first = -1, chosen = -1;
    for (unsigned i = 0; i < ic->nb_streams; ++i) {
        const AVStream* st = ic->streams[i];
        if (st->codecpar->codec_type != AVMEDIA_TYPE_SUBTITLE)
            continue;
        if (first < 0)
            first = int(i);
        if (chosen < 0 && (st->disposition & AV_DISPOSITION_DEFAULT))
            chosen = int(i);
    }
    if (chosen < 0)
        chosen = first;
    if (chosen < 0)
        return -1;
    const AVCodecID id = ic->streams[chosen]->codecpar->codec_id;
    if (!isTextCodec(id) && !isBitmapCodec(id)) {
        *unsupported = avcodec_get_name(id);
        return -1;
    }
    return chosen;
}

std::unique_ptr<SubtitleTrack> SubtitleTrack::loadStream(const std::string& path, int stream,
                                                         std::string* error) {
    // `st` and `par` below point into this context, so it has to stay open until the function
    // returns.
    const FormatPtr ic = openMedia(path);
    if (!ic) {
        *error = "cannot read the subtitles of \"" + path + "\"";
        return nullptr;
    }
    // A negative `stream` asks for the first subtitle stream. The check after it covers both a
    // failed search and a caller's index that is out of range or of another type.
    if (stream < 0)
        for (unsigned i = 0; i < ic->nb_streams && stream < 0; ++i)
            if (ic->streams[i]->codecpar->codec_type == AVMEDIA_TYPE_SUBTITLE)
                stream = int(i);
    if (stream < 0 || unsigned(stream) >= ic->nb_streams ||
        ic->streams[stream]->codecpar->codec_type != AVMEDIA_TYPE_SUBTITLE) {
        *error = "\"" + path + "\" has no such subtitle stream";
        return nullptr;
    }
    const AVStream* st = ic->streams[stream];
    const AVCodecParameters* par = st->codecpar;
    const bool text = isTextCodec(par->codec_id);
    const AVCodec* codec = avcodec_find_decoder(par->codec_id);
    if ((!text && !isBitmapCodec(par->codec_id)) || !codec) {
        *error = "the subtitles of \"" + path + "\" are " + avcodec_get_name(par->codec_id) +
                 ", which cannot be drawn";
        return nullptr;
    }
    std::unique_ptr<AVCodecContext, void (*)(AVCodecContext*)> ctx(
        avcodec_alloc_context3(codec), [](AVCodecContext* c) { avcodec_free_context(&c); });
    // The comma expression sets the time base before the decoder is opened, so that the decoder
    // can convert packet times into the sub.pts read below.
    if (!ctx || avcodec_parameters_to_context(ctx.get(), par) < 0 ||
        (ctx->pkt_timebase = st->time_base, avcodec_open2(ctx.get(), codec, nullptr) < 0)) {
        *error = "cannot decode the subtitles of \"" + path + "\"";
        return nullptr;
    }
    std::unique_ptr<SubtitleTrack> t(new SubtitleTrack);
    t->m_impl = std::make_unique<Impl>();
    Impl& d = *t->m_impl;
    // The decoder's size is preferred, then the container's. If both are 0, drawBitmaps takes the
    // canvas to be the size of the frame.
    d.canvasWidth = ctx->width > 0 ? ctx->width : par->width;
    d.canvasHeight = ctx->height > 0 ? ctx->height : par->height;
    std::string events;
    AVPacket* packet = av_packet_alloc();
    // The whole file is read now, keeping packets of the one stream, so drawing later needs no
    // file access.
    while (packet && av_read_frame(ic.get(), packet) >= 0) {
        if (packet->stream_index != stream) {
            av_packet_unref(packet);
            continue;
        }
        const int64_t packetMs =
            packet->pts == AV_NOPTS_VALUE
                ? 0
                : av_rescale_q(packet->pts, st->time_base, AVRational{1, 1000});
        const int64_t lengthMs = av_rescale_q(packet->duration, st->time_base, AVRational{1, 1000});
        AVSubtitle sub{};
        int got = 0;
        if (avcodec_decode_subtitle2(ctx.get(), &sub, &got, packet) >= 0 && got) {
            // sub.pts is in microseconds and the display times are milliseconds relative to it: a
            // pts of 5000000 with display times 0 and 2000 gives 5000 to 7000. Without a pts the
            // packet's own time is the base.
            const int64_t base = sub.pts == AV_NOPTS_VALUE ? packetMs : sub.pts / 1000;
            const int64_t start = base + sub.start_display_time;
            int64_t end = base + sub.end_display_time;
            // An end not after the start, or the largest 32-bit value, means that the decoder
            // knows no end. Text then lasts for the packet's duration, at least 1 ms; a picture
            // stays until the next one.
            const bool endless = sub.end_display_time <= sub.start_display_time ||
                                 sub.end_display_time == UINT32_MAX;
            if (text) {
                if (endless)
                    end = start + std::max<int64_t>(lengthMs, 1);
                for (unsigned i = 0; i < sub.num_rects; ++i)
                    if (sub.rects[i]->ass)
                        events += dialogueOf(sub.rects[i]->ass, start, end);
            } else {
                // A new picture, or an empty one, ends the one shown before.
                if (!d.cues.empty() && d.cues.back().endMs > start)
                    d.cues.back().endMs = start;
                if (sub.num_rects > 0) {
                    BitmapCue cue;
                    cue.startMs = start;
                    cue.endMs = endless ? INT64_MAX : end;
                    for (unsigned i = 0; i < sub.num_rects; ++i)
                        if (sub.rects[i]->type == SUBTITLE_BITMAP && sub.rects[i]->w > 0)
                            cue.rects.push_back(bitmapOf(*sub.rects[i]));
                    d.cues.push_back(std::move(cue));
                }
            }
            avsubtitle_free(&sub);
        }
        av_packet_unref(packet);
    }
    av_packet_free(&packet);
    // A bitmap track is finished here: with `track` still null, drawOnto turns to the cues.
    if (!text)
        return t;
    // ASS streams carry their own header; other text is drawn in the default style.
    std::string header =
        par->extradata && par->codec_id != AV_CODEC_ID_SUBRIP && par->codec_id != AV_CODEC_ID_TEXT
            ? std::string(reinterpret_cast<const char*>(par->extradata),
                          size_t(par->extradata_size))
            : std::string(kDefaultHeader);
    // The Dialogue lines are joined on right after the header, so it needs an events section. The
    // field order given here is the one dialogueOf writes.
    if (header.find("[Events]") == std::string::npos)
        header += "\n[Events]\nFormat: Layer, Start, End, Style, Name, MarginL, MarginR, "
                  "MarginV, Effect, Text\n";
    std::vector<Font> fonts;
    for (unsigned i = 0; i < ic->nb_streams; ++i) {
        const AVStream* a = ic->streams[i];
        // An attachment's bytes are held in its extradata. Each attachment that has some is handed
        // to libass, without a check that it is a font.
        if (a->codecpar->codec_type != AVMEDIA_TYPE_ATTACHMENT || !a->codecpar->extradata)
            continue;
        const AVDictionaryEntry* name = av_dict_get(a->metadata, "filename", nullptr, 0);
        fonts.push_back({name ? name->value : "attached",
                         std::string(reinterpret_cast<const char*>(a->codecpar->extradata),
                                     size_t(a->codecpar->extradata_size))});
    }
    if (!startTextRenderer(d, header + events, fonts)) {
        *error = "the subtitles of \"" + path + "\" cannot be drawn";
        return nullptr;
    }
    return t;
}

// An .srt file is rebuilt as an ASS document; any other file is passed to libass as it stands.
std::unique_ptr<SubtitleTrack> SubtitleTrack::load(const std::string& path, std::string* error) {
    bool ok = false;
    const std::string bytes = readAll(path, &ok);
    if (!ok) {
        *error = "cannot read \"" + path + "\"";
        return nullptr;
    }
    std::string document;
    if (lowerEndsWith(path, ".srt")) {
        bool styled = false;
        // The name is the full path plus the suffix, as in "movie.srt.style". This text supplies
        // the document's header and also, through its Default style's Encoding field, the charset
        // used to decode the cues.
        std::string header = readAll(path + ".style", &styled);
        if (!styled)
            header = kDefaultHeader;
        document = header +
                   "\n[Events]\nFormat: Layer, Start, End, Style, Name, MarginL, "
                   "MarginR, MarginV, Effect, Text\n" +
                   srtEvents(subtitleBytesAsUtf8(bytes, styleCharset(header)));
    } else {
        document = bytes;
    }
    std::unique_ptr<SubtitleTrack> t(new SubtitleTrack);
    t->m_impl = std::make_unique<Impl>();
    // If the renderer exists, the start got as far as parsing, so the document is to blame; if
    // not, libass itself could not be set up.
    if (!startTextRenderer(*t->m_impl, document, {})) {
        *error = t->m_impl->renderer ? "\"" + path + "\" holds no readable subtitles"
                                     : "the text renderer cannot start";
        return nullptr;
    }
    return t;
}

// The track and renderer were made from the library, so the library goes last. Any of the three
// may be null, after a failed start or for a bitmap stream.
SubtitleTrack::~SubtitleTrack() {
    if (!m_impl)
        return;
    if (m_impl->track)
        ass_free_track(m_impl->track);
    if (m_impl->renderer)
        ass_renderer_done(m_impl->renderer);
    if (m_impl->library)
        ass_library_done(m_impl->library);
}

void SubtitleTrack::drawOnto(Picture& picture, int64_t timeMs) {
    Impl& d = *m_impl;
    if (!d.track) {
        drawBitmaps(picture, timeMs);
        return;
    }
    // The renderer is told the size just when it changes, so one track can draw onto pictures of
    // different sizes.
    if (d.frameWidth != picture.width || d.frameHeight != picture.height) {
        d.frameWidth = picture.width;
        d.frameHeight = picture.height;
        ass_set_frame_size(d.renderer, picture.width, picture.height);
        ass_set_storage_size(d.renderer, picture.width, picture.height);
    }
    // The images are blended in list order, each over the result of those before it. They belong
    // to libass and are not freed here.
    for (const ASS_Image* img = ass_render_frame(d.renderer, d.track, timeMs, nullptr); img;
         img = img->next) {
        const int r = int(img->color >> 24), g = int((img->color >> 16) & 0xFF),
                  b = int((img->color >> 8) & 0xFF);
        // The low byte of the colour is transparency, not opacity: 0 there means solid, so it is
        // turned round.
        const int opacity = 255 - int(img->color & 0xFF);
        const int cy = ((66 * r + 129 * g + 25 * b + 128) >> 8) + 16;
        const int cu = ((-38 * r - 74 * g + 112 * b + 128) >> 8) + 128;
        const int cv = ((112 * r - 94 * g - 18 * b + 128) >> 8) + 128;
        for (int y = 0; y < img->h; ++y) {
            // An image may reach past the frame's edges, so each row and pixel is checked before
            // the planes are indexed.
            const int py = img->dst_y + y;
            if (py < 0 || py >= picture.height)
                continue;
            for (int x = 0; x < img->w; ++x) {
                const int px = img->dst_x + x;
                if (px < 0 || px >= picture.width)
                    continue;
                // The glyph's coverage is scaled by the colour's opacity. At a = 128, white (235)
                // over a luma of 100 gives (100 * 127 + 235 * 128) / 255 = 167.
                const int a = img->bitmap[y * img->stride + x] * opacity / 255;
                if (!a)
                    continue;
                uint8_t& Y = picture.y[size_t(py) * size_t(picture.width) + size_t(px)];
                Y = uint8_t((Y * (255 - a) + cy * a) / 255);
                // Chroma has one sample for each 2x2 block. It is blended once, at the pixel whose
                // row and column are both even, using that pixel's alpha; blending at all four
                // would apply the colour repeatedly.
                if ((px | py) & 1)
                    continue;
                const size_t c = size_t(py / 2) * size_t(picture.width / 2) + size_t(px / 2);
                picture.u[c] = uint8_t((picture.u[c] * (255 - a) + cu * a) / 255);
                picture.v[c] = uint8_t((picture.v[c] * (255 - a) + cv * a) / 255);
            }
        }
    }
}

// Draws each cue whose time span holds `timeMs`, using the pixels that bitmapOf prepared. Nothing
// is kept between calls, so times may be asked for in any order.
void SubtitleTrack::drawBitmaps(Picture& picture, int64_t timeMs) {
    const Impl& d = *m_impl;
    const int cw = d.canvasWidth > 0 ? d.canvasWidth : picture.width;
    const int ch = d.canvasHeight > 0 ? d.canvasHeight : picture.height;
    for (const BitmapCue& cue : d.cues) {
        if (timeMs < cue.startMs || timeMs >= cue.endMs)
            continue;
        for (const BitmapRect& r : cue.rects) {
            // The canvas is scaled onto the frame, each frame pixel taking its nearest source.
            const int x0 = int(int64_t(r.x) * picture.width / cw);
            // The products are taken in 64 bits so that large sizes do not overflow. On a canvas
            // 720 wide and a frame 1440 wide, a picture at x 100 with width 50 covers frame
            // columns 200 to 299.
            const int y0 = int(int64_t(r.y) * picture.height / ch);
            const int x1 = int(int64_t(r.x + r.w) * picture.width / cw);
            const int y1 = int(int64_t(r.y + r.h) * picture.height / ch);
            for (int py = std::max(0, y0); py < std::min(y1, picture.height); ++py) {
                const int sy = std::min(r.h - 1, int(int64_t(py) * ch / picture.height) - r.y);
                for (int px = std::max(0, x0); px < std::min(x1, picture.width); ++px) {
                    // Maps the frame column back to the picture: in that example column 201 gives
                    // 201 * 720 / 1440 - 100 = 0. The upper clamp keeps the index inside the row.
                    const int sx = std::min(r.w - 1, int(int64_t(px) * cw / picture.width) - r.x);
                    // Both mappings round down, so the first column can land just before the
                    // picture. With canvas 720, frame 1000 and x 1, drawing starts at column 1,
                    // which maps back to 0 and gives -1; such pixels are skipped.
                    if (sx < 0 || sy < 0)
                        continue;
                    const uint8_t* s = &r.yuva[(size_t(sy) * size_t(r.w) + size_t(sx)) * 4];
                    const int a = s[3];
                    if (!a)
                        continue;
                    uint8_t& Y = picture.y[size_t(py) * size_t(picture.width) + size_t(px)];
                    Y = uint8_t((Y * (255 - a) + s[0] * a) / 255);
                    // As with text, the block's one chroma sample is blended just at its even row
                    // and column.
                    if ((px | py) & 1)
                        continue;
                    const size_t c = size_t(py / 2) * size_t(picture.width / 2) + size_t(px / 2);
                    picture.u[c] = uint8_t((picture.u[c] * (255 - a) + s[1] * a) / 255);
                    picture.v[c] = uint8_t((picture.v[c] * (255 - a) + s[2] * a) / 255);
                }
            }
        }
    }
}

} // namespace script
