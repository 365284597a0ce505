#include "platform/script/subtitle_track.h"

#include "platform/ini/legacy_codec.h"

#include <QStringDecoder>

extern "C" {
#include <ass/ass.h>
#include <libavcodec/avcodec.h>
}

#include <cctype>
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
    const size_t end = style.find_first_of("\r\n", at);
    const std::string line = style.substr(at, end == std::string::npos ? end : end - at);
    const size_t comma = line.rfind(',');
    try {
        return std::stoi(line.substr(comma + 1));
    } catch (...) {
        return 1;
    }
}

std::string readAll(const std::string& path, bool* ok) {
    std::ifstream in(path, std::ios::binary);
    *ok = bool(in);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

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
    if (std::sscanf(t.c_str(), "%d:%d:%d%*[,.]%d", &h, &m, &s, &ms) != 4)
        return -1;
    return ((int64_t(h) * 60 + m) * 60 + s) * 1000 + ms;
}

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
        const size_t arrow = line.find("-->");
        if (arrow == std::string::npos)
            continue;
        const int64_t start = srtTime(line.substr(0, arrow));
        const int64_t end =
            srtTime(line.substr(arrow + 3 + line.substr(arrow + 3).find_first_not_of(' ')));
        std::string cue;
        while (std::getline(in, line)) {
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            if (line.empty())
                break;
            cue += (cue.empty() ? "" : "\n") + line;
        }
        if (start < 0 || end <= start || cue.empty())
            continue;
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
                while (commas < 8 && from <= fields.size()) {
                    const size_t comma = fields.find(',', from);
                    if (comma == std::string::npos)
                        break;
                    from = comma + 1;
                    ++commas;
                }
                if (commas < 8)
                    continue;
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

} // namespace

std::string subtitleBytesAsUtf8(const std::string& bytes, int charset) {
    if (bytes.rfind("\xEF\xBB\xBF", 0) == 0)
        return bytes.substr(3);
    const QByteArrayView view(bytes.data(), qsizetype(bytes.size()));
    int page = codePageOfCharset(charset);
    if (charset == 1) {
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

struct SubtitleTrack::Impl {
    ASS_Library* library = nullptr;
    ASS_Renderer* renderer = nullptr;
    ASS_Track* track = nullptr;
    int frameWidth = 0;
    int frameHeight = 0;
};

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
    Impl& d = *t->m_impl;
    d.library = ass_library_init();
    if (d.library) // only libass's errors reach the log
        ass_set_message_cb(
            d.library,
            [](int level, const char* format, va_list args, void*) {
                if (level <= 1)
                    std::vfprintf(stderr, format, args);
            },
            nullptr);
    d.renderer = d.library ? ass_renderer_init(d.library) : nullptr;
    if (!d.renderer) {
        *error = "the text renderer cannot start";
        return nullptr;
    }
    ass_set_fonts(d.renderer, nullptr, "sans-serif", ASS_FONTPROVIDER_AUTODETECT, nullptr, 1);
    d.track = ass_read_memory(d.library, document.data(), document.size(), nullptr);
    if (!d.track) {
        *error = "\"" + path + "\" holds no readable subtitles";
        return nullptr;
    }
    return t;
}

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
    if (d.frameWidth != picture.width || d.frameHeight != picture.height) {
        d.frameWidth = picture.width;
        d.frameHeight = picture.height;
        ass_set_frame_size(d.renderer, picture.width, picture.height);
        ass_set_storage_size(d.renderer, picture.width, picture.height);
    }
    for (const ASS_Image* img = ass_render_frame(d.renderer, d.track, timeMs, nullptr); img;
         img = img->next) {
        const int r = int(img->color >> 24), g = int((img->color >> 16) & 0xFF),
                  b = int((img->color >> 8) & 0xFF);
        const int opacity = 255 - int(img->color & 0xFF);
        const int cy = ((66 * r + 129 * g + 25 * b + 128) >> 8) + 16;
        const int cu = ((-38 * r - 74 * g + 112 * b + 128) >> 8) + 128;
        const int cv = ((112 * r - 94 * g - 18 * b + 128) >> 8) + 128;
        for (int y = 0; y < img->h; ++y) {
            const int py = img->dst_y + y;
            if (py < 0 || py >= picture.height)
                continue;
            for (int x = 0; x < img->w; ++x) {
                const int px = img->dst_x + x;
                if (px < 0 || px >= picture.width)
                    continue;
                const int a = img->bitmap[y * img->stride + x] * opacity / 255;
                if (!a)
                    continue;
                uint8_t& Y = picture.y[size_t(py) * size_t(picture.width) + size_t(px)];
                Y = uint8_t((Y * (255 - a) + cy * a) / 255);
                if ((px | py) & 1)
                    continue;
                const size_t c = size_t(py / 2) * size_t(picture.width / 2) + size_t(px / 2);
                picture.u[c] = uint8_t((picture.u[c] * (255 - a) + cu * a) / 255);
                picture.v[c] = uint8_t((picture.v[c] * (255 - a) + cv * a) / 255);
            }
        }
    }
}

} // namespace script
