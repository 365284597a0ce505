/*
 * Sums the records of each list in a single pass and turns the results into the status bar's
 * texts. The functions keep no state and only read the records, so a caller gathers both totals
 * first and passes them to statusTexts.
 */
#include "slideshow/storyboard/storyboard_totals.h"

#include "platform/files/time_text.h"

namespace storyboard {

PictureTotals pictureTotals(std::span<const MyRec* const> items) {
    PictureTotals t;
    for (const MyRec* rec : items) {
        ++t.itemCount;
        // A clip's span enters both sums: a picture of 3000000 + 1000000 and a clip of 10000000 +
        // 0 give 14000000 overall and 10000000 for clips.
        const std::int64_t span = rec->PictureDelay + rec->TransitionDelay;
        if (rec->isVideo) {
            ++t.clipCount;
            t.clipDurationUs += span;
            if (rec->hasAudio && rec->keepAudio)
                ++t.keptAudioCount;
        }
        if (rec->AudioPaused)
            ++t.pausedAudioCount;
        // Zero in both fields means no size is chosen yet, so the first match stays. Square items
        // do not count as landscape.
        if (t.referenceWidth == 0 && t.referenceHeight == 0 && rec->ImageSizeW > rec->ImageSizeH) {
            t.referenceWidth = rec->ImageSizeW;
            t.referenceHeight = rec->ImageSizeH;
        }
        t.videoDurationUs += span;
    }
    // Without a landscape item the last one decides: 1080x1920 followed by 600x800 gives 600x800.
    // An empty list keeps 0x0, since back() needs an element.
    if (t.referenceWidth == 0 && t.referenceHeight == 0 && !items.empty()) {
        t.referenceWidth = items.back()->ImageSizeW;
        t.referenceHeight = items.back()->ImageSizeH;
    }
    return t;
}

MusicTotals musicTotals(std::span<const MyRec* const> items) {
    MusicTotals t;
    for (const MyRec* rec : items) {
        ++t.itemCount;
        t.audioDurationUs += rec->MusicDuration;
    }
    return t;
}

StatusTexts statusTexts(const PictureTotals& pictures, const MusicTotals& music) {
    StatusTexts s;
    s.imagePanel = QStringLiteral(" %1 ").arg(pictures.pictureCount());
    s.audioPanel = QStringLiteral(" %1 ").arg(music.itemCount);
    s.videoPanel = QStringLiteral(" %1 ").arg(pictures.clipCount);
    s.inputImageTime = QStringLiteral("画像の表示時間: %1 ( 画像 %2 枚 )")
                           .arg(files::durationToText(pictures.videoDurationUs))
                           .arg(pictures.pictureCount());
    s.inputAudioTime = QStringLiteral("音楽の再生時間: %1 ( ファイル %2 個 )")
                           .arg(files::durationToText(music.audioDurationUs))
                           .arg(music.itemCount);
    return s;
}

} // namespace storyboard
