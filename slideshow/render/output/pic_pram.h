#pragma once
// The render parameter table: what a run reads of the two storyboard lists, copied once on
// the main thread before the encoder starts (and before every preview and status refresh).
// The frame source, the audio mixer and the render job read only this table and its totals
// while the encoder runs; the list commands are disabled meanwhile, so no lock is needed.
//
// The table is typed: one SlideRow per item of the picture list, one MusicRow per music item
// and the profile table. cell() shows it the way a text grid addresses it (columns 0-3,
// 14, 15 for slides, 8, 9, 13 for music, 10 and 11 for profiles, "END" in column 0 and 8 of the
// row after the last item), for readers that still address cells.
//
// Durations are microseconds (64-bit).

#include "slideshow/render/output/profile_table.h"
#include "slideshow/storyboard/my_rec.h"

#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>

#include <functional>
#include <span>
#include <vector>

namespace output {

// The records of one list in list order. The lists own the records; the pointers are valid
// for the duration of the call.
using RecordList = std::span<storyboard::MyRec* const>;

struct SlideRow {
    QString imageFileName;
    int transitionId = 0;
    qint64 transitionDelayUs = 0;
    qint64 pictureDelayUs = 0;
    int pushPullLen = 0;
    int lenDirection = 0;
    bool operator==(const SlideRow&) const = default;
};

struct MusicRow {
    QString fileName;
    qint64 musicDurationUs = 0;
    QString lrcTextProperty;
    bool operator==(const MusicRow&) const = default;
};

// The time window of one kept clip sound in output time (begin -1: not open), with the mixer's
// per-clip state: reading and ended flags for (music, clip sound) and the volumes in percent.
struct KeptClipState {
    qint64 beginDecodeTimeUs = -1;
    qint64 endDecodeTimeUs = 0;
    bool sourceEnded[2] = {false, false};
    bool sourceReading[2] = {true, true};
    int mixVolumes[2] = {50, 100};
};

// The window during which the music is silent for one slide that pauses it (begin -1: not
// open; the frame source opens it).
struct PausedMusicWindow {
    qint64 beginUs = -1;
    qint64 endUs = 0;
};

// The totals written with the table.
struct RenderTotals {
    int picCount = 0;           // items of the picture list
    int musicCount = 0;         // items of the music list
    int addVideoCount = 0;      // clips among the picture items
    qint64 videoDurationUs = 0; // PictureDelay + TransitionDelay over all picture items
    qint64 vDurationUs = 0;     // the same over the clips only
    qint64 audioDurationUs = 0; // MusicDuration over the music items
    // Reference picture size for fitted frame sizes: the first landscape item, else the last
    // item, else 0 x 0. orgImageSize keeps a copy that later steps do not change.
    QSize imageSize{0, 0};
    QSize orgImageSize{0, 0};
    QStringList audioFileStr; // the music files in list order
    double firstVideoFrameRate = 0.0;
    bool hasKeptVideoAudio = false;
    int keptAudioCount = 0;
    int pausedAudioCount = 0;
    std::vector<KeptClipState> keptClips;       // keptAudioCount entries
    std::vector<PausedMusicWindow> pausedMusic; // pausedAudioCount entries
    int keptAudioIndex = 0;
    int pausedAudioIndex = 0;

    int pictureOnlyCount() const { return picCount - addVideoCount; }
};

inline constexpr int kSlideFileColumn = 0;
inline constexpr int kMusicFileColumn = 8;
inline constexpr int kProfileColumn = 10;
inline constexpr int kShippedProfileColumn = 11;
inline constexpr const char* kEndMarker = "END";

class PicPram {
public:
    QList<SlideRow> slides;
    QList<MusicRow> music;
    ProfileTable profiles;

    // The text of a cell as the grid held it; empty for unused cells and rows past the end.
    QString cell(int column, int row) const;
};

// GetPictruePara: fills the slide rows and the picture totals (reference size, clip counts,
// kept-sound and pause state) from the picture list; returns the number of items.
int getPictruePara(RecordList pictures, PicPram& table, RenderTotals& totals);
// GetMusicPara: fills the music rows, audioFileStr and audioDurationUs; returns the number of
// music items. (Opening the music streams belongs to the audio mixer.)
int getMusicPara(RecordList musics, PicPram& table, RenderTotals& totals);

// The step of the fit to the music and the shortest picture time that shortening leaves.
inline constexpr qint64 kFitStepUs = 200000;
inline constexpr qint64 kMinPictureShareUs = 400000;

// AutoChangeVideoDuration: fits the picture durations of the list (not of the table) to the
// music, keeping totals.videoDurationUs in step; clips are never changed.
//  add = true lengthens picture times in 0.2 s steps, one picture after another, until the
//  pictures last as long as the music; true (also without pictures).
//  add = false shortens: false, with nothing changed, when the clips alone last as long as the
//  music or the music cannot give each picture 0.4 s; otherwise picture times, then transition
//  times, lose 0.2 s steps one item after another, never going below 0.2 s, until the pictures
//  fit; the total is then taken 0.2 s longer than the sum; true.
bool autoChangeVideoDuration(RecordList pictures, RenderTotals& totals, bool add);

// SetPreviewInterval: the item after current (the first after the last, or when current is
// -1) with its transition time in tenths of a second and its picture time in milliseconds.
struct PreviewInterval {
    int index = -1; // -1 for an empty list
    int transitionTenths = 0;
    int pictureMs = 0;
};
PreviewInterval setPreviewInterval(RecordList pictures, int current);

// GetTotalOutputSize: the disk room a run needs in MiB: 6000 kbit/s for the whole video and
// 8000 kbit/s for the clips that still need their pre-conversion (NeedConvert and no converted
// file yet). fileExists is asked about hasConvertedFileName.
qint64 getTotalOutputSize(RecordList pictures,
                          const std::function<bool(const QString&)>& fileExists);

} // namespace output
