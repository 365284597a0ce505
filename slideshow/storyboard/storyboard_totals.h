#pragma once
// Counts and total times of the two storyboard lists, computed in one place: the status bar
// shows them and the render parameter table (GetPictruePara, GetMusicPara) fills its totals
// from the same walk. Plain records only (no widgets): the render links this without the
// storyboard's windows; the overloads for a StoryboardList are in storyboard_list.h.

#include "slideshow/storyboard/my_rec.h"

#include <QString>

#include <cstdint>
#include <span>

namespace storyboard {

struct PictureTotals {
    int itemCount = 0;                // PicCount: pictures and clips
    int clipCount = 0;                // AddVideoCount: items with isVideo
    std::int64_t videoDurationUs = 0; // VideoDuration: PictureDelay + TransitionDelay of all
    std::int64_t clipDurationUs = 0;  // VDuration: the same over clips only
    int keptAudioCount = 0;           // clips with hasAudio and keepAudio
    int pausedAudioCount = 0;         // items with AudioPaused
    // The reference picture size: the first landscape item's size, else the last item's.
    int referenceWidth = 0;
    int referenceHeight = 0;
    int pictureCount() const { return itemCount - clipCount; }
    bool hasKeptVideoAudio() const { return keptAudioCount > 0; }
};

struct MusicTotals {
    int itemCount = 0;                // MusicCount
    std::int64_t audioDurationUs = 0; // AudioDuration: sum of MusicDuration
};

PictureTotals pictureTotals(std::span<const MyRec* const> items);
MusicTotals musicTotals(std::span<const MyRec* const> items);
// The status bar's texts of the counts and totals.
struct StatusTexts {
    QString imagePanel;     // " %d " pictures (items minus clips)
    QString audioPanel;     // " %d " music items
    QString videoPanel;     // " %d " clips
    QString inputImageTime; // "画像の表示時間: <time> ( 画像 %d 枚 )"
    QString inputAudioTime; // "音楽の再生時間: <time> ( ファイル %d 個 )"
};
StatusTexts statusTexts(const PictureTotals& pictures, const MusicTotals& music);

} // namespace storyboard
