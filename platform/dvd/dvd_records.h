#pragma once
// The DVD title records as the converter keeps them: one per title or chapter node. Their
// layout is fixed (little-endian, offsets and sizes checked below) because the records are
// copied whole between nodes and stay compatible with the title lists written by older builds.
// Texts are ANSI, zero-terminated or filling the whole field.

#include <cstddef>
#include <cstdint>

namespace dvd {

// Stream type codes (DvdVideo::Type_, DvdAudio::Type_, DvdSubtitle::Type_).
enum DvdStreamType : uint32_t {
    kStreamMpeg1 = 1,
    kStreamMpeg2 = 2,
    kStreamMpa = 3,
    kStreamAc3 = 4,
    kStreamDts = 5,
    kStreamLpcm = 6,
    kStreamSub = 7,
};

enum DvdNorm : int32_t { kNormPal = 0, kNormNtsc = 1 };
enum DvdAspect : int32_t { kAspectTv = 0, kAspectHdtv = 1 };

constexpr int kMaxAudios = 8;
constexpr int kMaxSubtitles = 32;
constexpr int kMaxChapters = 100;
constexpr int kNameSize = 64;

struct DvdVideo {
    uint32_t Type_ = 0;
    uint32_t ID = 0;
    int32_t Width = 0;
    int32_t Height = 0;
    int32_t Norm = kNormPal;
    int32_t Aspect = kAspectTv;
};

struct DvdAudio {
    uint32_t Type_ = 0;
    uint32_t ID = 0; // as FFmpeg's MPEG-PS demuxer numbers the stream (0x80 + n for AC3)
    uint32_t Reserved8 = 0;
    int32_t Channels = 0;
    uint32_t Reserved16 = 0;
    char Language[kNameSize] = {};
};

struct DvdSubtitle {
    uint32_t Type_ = 0;
    uint32_t ID = 0; // 0x20 + the physical subpicture number
    uint32_t Reserved8 = 0;
    char Language[kNameSize] = {};
};

struct DvdTitle {
    double Length = 0; // seconds
    DvdVideo Video;
    int32_t AudioCount = 0;
    DvdAudio Audios[kMaxAudios];
    int32_t SubtitleCount = 0;
    DvdSubtitle Subtitles[kMaxSubtitles];
    int32_t ChapterCount = 0;
    double Chapters[kMaxChapters] = {}; // seconds each
    int32_t IsValid = 0;                // a 32-bit boolean: non-zero is true
};

// The converter's choices for one title or chapter range (title and chapters from 0).
struct DvdParam {
    uint32_t Title = 0;
    uint32_t FromChapter = 0;
    uint32_t ToChapter = 0;
    uint32_t AudioID = 0;
    uint32_t SubtitleID = 0;
    uint32_t AudioChannels = 2;
    bool Deinterlace = true;
    bool DisableVideo = false;
};

struct DvdItem {
    DvdTitle Title;
    DvdParam Param;
};

static_assert(sizeof(DvdVideo) == 24);
static_assert(sizeof(DvdAudio) == 84 && offsetof(DvdAudio, Channels) == 12 &&
              offsetof(DvdAudio, Language) == 20);
static_assert(sizeof(DvdSubtitle) == 76 && offsetof(DvdSubtitle, Language) == 12);
static_assert(offsetof(DvdTitle, Video) == 8 && offsetof(DvdTitle, AudioCount) == 32 &&
              offsetof(DvdTitle, Audios) == 36 && offsetof(DvdTitle, SubtitleCount) == 708 &&
              offsetof(DvdTitle, Subtitles) == 712 && offsetof(DvdTitle, ChapterCount) == 3144 &&
              offsetof(DvdTitle, Chapters) == 3152 && offsetof(DvdTitle, IsValid) == 3952);
static_assert(sizeof(DvdTitle) == 3960);
static_assert(sizeof(DvdParam) == 28 && offsetof(DvdParam, AudioChannels) == 20 &&
              offsetof(DvdParam, Deinterlace) == 24 && offsetof(DvdParam, DisableVideo) == 25);
static_assert(offsetof(DvdItem, Param) == 3960 && sizeof(DvdItem) == 3992);

// "MPEG-1", "MPEG-2", "MPA", "AC3", "DTS", "LPCM", "SUB", any other code "Unknown".
const char* streamTypeName(uint32_t code);

} // namespace dvd
