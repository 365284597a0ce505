/*
 * Builds the table of shipped profiles in memory. Each group carries a caption, a picture number
 * and its entries, and entry() packs one profile's fields into a single separator-delimited
 * string. The separators are part of the stored format, so a name or field must not contain "||",
 * "&", "@" or "+" of its own. Nothing is cached: each call of shippedProfiles() builds the table
 * again.
 */
#include "converter/queue/shipped_profiles.h"

namespace queue {

namespace {

// Choice lists of the output settings window: sizes, video encoders, frame rates, video bit
// rates, sample rates, audio encoders, an unused group, audio bit rates.
const char* const kVideoLists =
    "Original|176*144|320*240|480*272|640*480|720*480|720*576|1280*720|1920*1080&"
    "H264|mpeg4|xvid|divx&Original|15|23.976|25|29.97|30&"
    "384|768|1000|1500|2000|3000|5000&22050|32000|44100|48000&AAC|MP3&&64|96|128|160|192|256";
// Holds the same eight '&'-separated groups as the video lists, so that a group keeps its
// position. Sizes offer just "Original", and the groups for video encoder, frame rate and video
// bit rate are empty; dropping one of those '&' would shift the sample rates into the wrong group.
const char* const kAudioLists = "Original&&&&8000|22050|32000|44100|48000&MP3|AAC|ogg|wmav2&&"
                                "64|96|128|160|192|256|320";

// One profile: its name (the list's caption, also the title of its value) and the stored value
// Title||FileFormats||ImageIndex&Formats@Res&VEnc&Rate&VBR&SR&AEnc&Ch&ABR+lists. Names are
// UTF-8.
std::pair<QString, QString> entry(const char* name, const char* fileFormats, int image,
                                  const char* formats, const char* res, const char* venc,
                                  const char* rate, int vbr, int sr, const char* aenc, int ch,
                                  const char* abr, const char* lists) {
    // Names hold Japanese text and need fromUtf8(); the remaining text fields are plain ASCII, for
    // which QLatin1String is enough.
    const QString title = QString::fromUtf8(name);
    // The title is stored twice, as caption and as the first field of the value, and both must
    // agree. An empty field still keeps its separator: the MP3 entry of the last group becomes
    // title + "||mp3||15&MP3@&&&0&44100&MP3&2&192+" + lists. The audio bit rate is passed as text
    // because "12.2" would not fit an int, unlike the video bit rate.
    return {title, QStringLiteral("%1||%2||%3&%4@%5&%6&%7&%8&%9&")
                           .arg(title, QLatin1String(fileFormats), QString::number(image),
                                QLatin1String(formats), QLatin1String(res), QLatin1String(venc),
                                QLatin1String(rate), QString::number(vbr), QString::number(sr)) +
                       QStringLiteral("%1&%2&%3+%4")
                           .arg(QLatin1String(aenc), QString::number(ch), QLatin1String(abr),
                                QLatin1String(lists))};
}

} // namespace

// Within a group the picture number equals that of its first entry (0, 8, 12, 15), and entries of
// one family share a number, as the three AVI profiles share 3. An entry's own values need not
// occur in its lists: the WMV profile uses "wmv2", which the video encoder list does not offer.
std::vector<ProfileSource> shippedProfiles() {
    // Entries with a picture take v, sound-only ones take a. Sound-only entries also leave size,
    // video encoder and frame rate empty and set the video bit rate to 0, the four fields
    // isAudioOnlyProfile() tests. The DV entry has a video bit rate of 0 too, but its size,
    // encoder and frame rate keep it a video profile.
    const char* v = kVideoLists;
    const char* a = kAudioLists;
    return {
        {QStringLiteral("一般の動画"),
         0,
         {
             entry("MP4 動画 (H.264)", "mp4", 0, "MP4", "Original", "H264", "Original", 1500, 44100,
                   "AAC", 2, "128", v),
             entry("MKV 動画 (H.264)", "matroska", 1, "MKV", "Original", "H264", "Original", 1500,
                   48000, "AAC", 2, "160", v),
             entry("MOV 動画 (H.264)", "mov", 2, "MOV", "Original", "H264", "Original", 1500, 44100,
                   "AAC", 2, "128", v),
             entry("AVI 動画 (MPEG-4)", "avi", 3, "AVI", "Original", "mpeg4", "Original", 1200,
                   44100, "MP3", 2, "128", v),
             entry("AVI 動画 (Xvid)", "avi", 3, "AVI", "640*480", "xvid", "25", 1200, 44100, "MP3",
                   2, "128", v),
             entry("AVI 動画 (DivX)", "avi", 3, "AVI", "640*480", "divx", "25", 1200, 44100, "MP3",
                   2, "128", v),
             entry("WMV 動画", "asf", 4, "WMV", "640*480", "wmv2", "25", 1000, 44100, "wmav2", 2,
                   "128", v),
             entry("FLV 動画", "flv", 5, "FLV", "320*240", "flv video", "25", 500, 22050, "MP3", 2,
                   "64", v),
             entry("WebM 動画 (VP8)", "webm", 6, "WEBM", "640*480", "libvpx", "25", 1000, 48000,
                   "libvorbis", 2, "128", v),
             entry("MPEG-1 動画", "mpeg", 7, "MPG", "352*288", "mpeg1video", "25", 1150, 44100,
                   "mp2", 2, "224", v),
         }},
        {QStringLiteral("携帯機器"),
         8,
         {
             entry("iPod 用 (H.264)", "ipod", 8, "MP4", "320*240", "H264", "25", 600, 44100, "AAC",
                   2, "128", v),
             entry("iPod 用 高画質 (H.264 Main)", "ipod4", 8, "MP4", "640*480", "H264", "25", 1500,
                   44100, "AAC", 2, "128", v),
             entry("iPad 用 (H.264)", "ipad", 9, "MP4", "1280*720", "H264", "25", 2500, 48000,
                   "AAC", 2, "160", v),
             entry("PSP 用 (H.264)", "psp", 10, "MP4", "480*272", "H264", "29.97", 768, 48000,
                   "AAC", 2, "128", v),
             entry("携帯電話 (3GP)", "3gp", 11, "3GP", "176*144", "h263", "15", 128, 8000, "amr_nb",
                   1, "12.2", v),
         }},
        {QStringLiteral("DVD・VCD"),
         12,
         {
             entry("DVD (NTSC 方式)", "ndvd", 12, "MPG", "720*480", "mpeg2video", "29.97", 5000,
                   48000, "ac3", 2, "192", v),
             entry("DVD (PAL 方式)", "pdvd", 12, "MPG", "720*576", "mpeg2video", "25", 5000, 48000,
                   "ac3", 2, "192", v),
             entry("VCD (NTSC 方式)", "nvcd", 13, "MPG", "352*240", "mpeg1video", "29.97", 1150,
                   44100, "mp2", 2, "224", v),
             entry("VCD (PAL 方式)", "pvcd", 13, "MPG", "352*288", "mpeg1video", "25", 1150, 44100,
                   "mp2", 2, "224", v),
             entry("DV (PAL 方式)", "fix", 14, "DV", "720*576", "dvvideo", "25", 0, 48000,
                   "pcm_s16le", 2, "0", v),
         }},
        {QStringLiteral("音声のみ"),
         15,
         {
             entry("MP3 音声", "mp3", 15, "MP3", "", "", "", 0, 44100, "MP3", 2, "192", a),
             entry("AAC 音声 (M4A)", "mp4", 16, "M4A", "", "", "", 0, 44100, "AAC", 2, "160", a),
             entry("OGG Vorbis 音声", "ogg", 17, "OGG", "", "", "", 0, 44100, "ogg", 2, "160", a),
             entry("WMA 音声", "asf", 18, "WMA", "", "", "", 0, 44100, "wmav2", 2, "128", a),
             entry("WAV 音声 (非圧縮)", "wav", 19, "WAV", "", "", "", 0, 44100, "pcm_s16le", 2, "0",
                   a),
             entry("FLAC 音声 (可逆圧縮)", "flac", 20, "FLAC", "", "", "", 0, 44100, "flac", 2, "0",
                   a),
             entry("AMR 音声", "amr", 21, "AMR", "", "", "", 0, 8000, "amr_nb", 1, "12.2", a),
         }},
    };
}

} // namespace queue
