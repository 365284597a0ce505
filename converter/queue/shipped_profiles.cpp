#include "converter/queue/shipped_profiles.h"

namespace queue {

namespace {

// Choice lists of the output settings window: sizes, video encoders, frame rates, video bit
// rates, sample rates, audio encoders, an unused group, audio bit rates.
const char* const kVideoLists =
    "Original|176*144|320*240|480*272|640*480|720*480|720*576|1280*720|1920*1080&"
    "H264|mpeg4|xvid|divx&Original|15|23.976|25|29.97|30&"
    "384|768|1000|1500|2000|3000|5000&22050|32000|44100|48000&AAC|MP3&&64|96|128|160|192|256";
const char* const kAudioLists = "Original&&&&8000|22050|32000|44100|48000&MP3|AAC|ogg|wmav2&&"
                                "64|96|128|160|192|256|320";

// The stored value: Title||FileFormats||ImageIndex&Formats@Res&VEnc&Rate&VBR&SR&AEnc&Ch&ABR+lists
QString value(const char* title, const char* fileFormats, int image, const char* formats,
              const char* res, const char* venc, const char* rate, int vbr, int sr,
              const char* aenc, int ch, const char* abr, const char* lists) {
    return QStringLiteral("%1||%2||%3&%4@%5&%6&%7&%8&%9&")
               .arg(QLatin1String(title), QLatin1String(fileFormats), QString::number(image),
                    QLatin1String(formats), QLatin1String(res), QLatin1String(venc),
                    QLatin1String(rate), QString::number(vbr), QString::number(sr)) +
           QStringLiteral("%1&%2&%3+%4")
               .arg(QLatin1String(aenc), QString::number(ch), QLatin1String(abr),
                    QLatin1String(lists));
}

} // namespace

std::vector<ProfileSource> shippedProfiles() {
    const char* v = kVideoLists;
    const char* a = kAudioLists;
    return {
        {QStringLiteral("General video"),
         0,
         {
             {"MP4 H.264", value("MP4 H.264", "mp4", 0, "MP4", "Original", "H264", "Original", 1500,
                                 44100, "AAC", 2, "128", v)},
             {"MKV H.264", value("MKV H.264", "matroska", 1, "MKV", "Original", "H264", "Original",
                                 1500, 48000, "AAC", 2, "160", v)},
             {"MOV H.264", value("MOV H.264", "mov", 2, "MOV", "Original", "H264", "Original", 1500,
                                 44100, "AAC", 2, "128", v)},
             {"AVI MPEG-4", value("AVI MPEG-4", "avi", 3, "AVI", "Original", "mpeg4", "Original",
                                  1200, 44100, "MP3", 2, "128", v)},
             {"AVI Xvid", value("AVI Xvid", "avi", 3, "AVI", "640*480", "xvid", "25", 1200, 44100,
                                "MP3", 2, "128", v)},
             {"AVI DivX", value("AVI DivX", "avi", 3, "AVI", "640*480", "divx", "25", 1200, 44100,
                                "MP3", 2, "128", v)},
             {"WMV", value("WMV", "asf", 4, "WMV", "640*480", "wmv2", "25", 1000, 44100, "wmav2", 2,
                           "128", v)},
             {"FLV", value("FLV", "flv", 5, "FLV", "320*240", "flv video", "25", 500, 22050, "MP3",
                           2, "64", v)},
             {"WebM VP8", value("WebM VP8", "webm", 6, "WEBM", "640*480", "libvpx", "25", 1000,
                                48000, "libvorbis", 2, "128", v)},
             {"MPEG-1", value("MPEG-1", "mpeg", 7, "MPG", "352*288", "mpeg1video", "25", 1150,
                              44100, "mp2", 2, "224", v)},
         }},
        {QStringLiteral("Devices"),
         8,
         {
             {"iPod H.264", value("iPod H.264", "ipod", 8, "MP4", "320*240", "H264", "25", 600,
                                  44100, "AAC", 2, "128", v)},
             {"iPod H.264 Main", value("iPod H.264 Main", "ipod4", 8, "MP4", "640*480", "H264",
                                       "25", 1500, 44100, "AAC", 2, "128", v)},
             {"iPad H.264", value("iPad H.264", "ipad", 9, "MP4", "1280*720", "H264", "25", 2500,
                                  48000, "AAC", 2, "160", v)},
             {"PSP H.264", value("PSP H.264", "psp", 10, "MP4", "480*272", "H264", "29.97", 768,
                                 48000, "AAC", 2, "128", v)},
             {"Mobile 3GP", value("Mobile 3GP", "3gp", 11, "3GP", "176*144", "h263", "15", 128,
                                  8000, "amr_nb", 1, "12.2", v)},
         }},
        {QStringLiteral("DVD and VCD"),
         12,
         {
             {"DVD NTSC", value("DVD NTSC", "ndvd", 12, "MPG", "720*480", "mpeg2video", "29.97",
                                5000, 48000, "ac3", 2, "192", v)},
             {"DVD PAL", value("DVD PAL", "pdvd", 12, "MPG", "720*576", "mpeg2video", "25", 5000,
                               48000, "ac3", 2, "192", v)},
             {"VCD NTSC", value("VCD NTSC", "nvcd", 13, "MPG", "352*240", "mpeg1video", "29.97",
                                1150, 44100, "mp2", 2, "224", v)},
             {"VCD PAL", value("VCD PAL", "pvcd", 13, "MPG", "352*288", "mpeg1video", "25", 1150,
                               44100, "mp2", 2, "224", v)},
             {"DV PAL", value("DV PAL", "fix", 14, "DV", "720*576", "dvvideo", "25", 0, 48000,
                              "pcm_s16le", 2, "0", v)},
         }},
        {QStringLiteral("Audio"),
         15,
         {
             {"MP3", value("MP3", "mp3", 15, "MP3", "", "", "", 0, 44100, "MP3", 2, "192", a)},
             {"AAC (M4A)",
              value("AAC (M4A)", "mp4", 16, "M4A", "", "", "", 0, 44100, "AAC", 2, "160", a)},
             {"OGG Vorbis",
              value("OGG Vorbis", "ogg", 17, "OGG", "", "", "", 0, 44100, "ogg", 2, "160", a)},
             {"WMA", value("WMA", "asf", 18, "WMA", "", "", "", 0, 44100, "wmav2", 2, "128", a)},
             {"WAV", value("WAV", "wav", 19, "WAV", "", "", "", 0, 44100, "pcm_s16le", 2, "0", a)},
             {"FLAC", value("FLAC", "flac", 20, "FLAC", "", "", "", 0, 44100, "flac", 2, "0", a)},
             {"AMR", value("AMR", "amr", 21, "AMR", "", "", "", 0, 8000, "amr_nb", 1, "12.2", a)},
         }},
    };
}

} // namespace queue
