/*
 * Gathers the figures of a run from the storyboard's records and fits the picture times to the
 * music. getPictruePara and getMusicPara fill a shared table and totals; both must run before
 * autoChangeVideoDuration, which compares the two durations. The fit changes the records and the
 * totals but not the table, whose slide rows keep the times they were filled with. The preview
 * step and the size estimate work from the records alone.
 */
#include "slideshow/render/output/pic_pram.h"

#include "slideshow/storyboard/storyboard_totals.h"

#include <algorithm>
#include <cfenv>
#include <cmath>

namespace output {

using storyboard::MyRec;

QString PicPram::cell(int column, int row) const {
    if (row < 0)
        return {};
    // Gives the value for rows below the count, the end marker for the row right after the last,
    // and an empty text beyond. With three slides, row 3 holds the marker and row 4 is empty. The
    // value comes as a function so that the list is not indexed out of range.
    auto endOr = [&](qsizetype count, auto value) -> QString {
        if (row < count)
            return value();
        return row == count ? QString::fromLatin1(kEndMarker) : QString();
    };
    switch (column) {
    case 0:
        return endOr(slides.size(), [&] { return slides[row].imageFileName; });
    case 1:
    case 2:
    case 3:
    case 14:
    case 15: {
        // The number columns carry no end marker; a reader finds the end through column 0.
        if (row >= slides.size())
            return {};
        const SlideRow& s = slides[row];
        switch (column) {
        case 1:
            return QString::number(s.transitionId);
        case 2:
            return QString::number(s.transitionDelayUs);
        case 3:
            return QString::number(s.pictureDelayUs);
        case 14:
            return QString::number(s.pushPullLen);
        default:
            return QString::number(s.lenDirection);
        }
    }
    case 8:
        return endOr(music.size(), [&] { return music[row].fileName; });
    case 9:
        return row < music.size() ? QString::number(music[row].musicDurationUs) : QString();
    case 13:
        return row < music.size() ? music[row].lrcTextProperty : QString();
    case 10:
        return profiles.current(row);
    case 11:
        return profiles.shipped(row);
    default:
        return {};
    }
}

namespace {

// Copies the pointers, not the records, into the list form that the totals functions are given.
std::vector<const MyRec*> constRecords(RecordList list) {
    return std::vector<const MyRec*>(list.begin(), list.end());
}

} // namespace

int getPictruePara(RecordList pictures, PicPram& table, RenderTotals& totals) {
    // Counts, times and the reference size come from the storyboard's own totals, so that the
    // status bar and a run never disagree.
    const storyboard::PictureTotals sums = storyboard::pictureTotals(constRecords(pictures));
    totals.picCount = sums.itemCount;
    totals.addVideoCount = sums.clipCount;
    totals.videoDurationUs = sums.videoDurationUs;
    totals.vDurationUs = sums.clipDurationUs;
    totals.keptAudioCount = sums.keptAudioCount;
    totals.hasKeptVideoAudio = sums.hasKeptVideoAudio();
    totals.pausedAudioCount = sums.pausedAudioCount;
    totals.imageSize = QSize(sums.referenceWidth, sums.referenceHeight);
    totals.orgImageSize = totals.imageSize;

    table.slides.clear();
    totals.firstVideoFrameRate = 0.0;
    bool firstVideoSeen = false;
    for (const MyRec* rec : pictures) {
        // Only the first clip counts, even if its rate turns out to be 0. The rate read from the
        // file wins over the stored one unless it is 0.
        if (rec->isVideo && !firstVideoSeen) {
            firstVideoSeen = true;
            totals.firstVideoFrameRate =
                rec->ReadVideoFrameRate != 0.0 ? rec->ReadVideoFrameRate : rec->VideoFrameRate;
        }
        table.slides.append({rec->ImageFileName, rec->TransitionID, rec->TransitionDelay,
                             rec->PictureDelay, rec->PushPullLen, rec->LenDirection});
    }

    // assign() also resets slots that already exist, so no clip or pause state of an earlier run
    // survives; the indexes return to the start with them.
    totals.keptClips.assign(static_cast<size_t>(totals.keptAudioCount), KeptClipState{});
    totals.pausedMusic.assign(static_cast<size_t>(totals.pausedAudioCount), PausedMusicWindow{});
    totals.keptAudioIndex = 0;
    totals.pausedAudioIndex = 0;
    return totals.picCount;
}

int getMusicPara(RecordList musics, PicPram& table, RenderTotals& totals) {
    const storyboard::MusicTotals sums = storyboard::musicTotals(constRecords(musics));
    table.music.clear();
    totals.audioFileStr.clear();
    for (const MyRec* rec : musics) {
        // Table rows and audioFileStr grow in the same loop, so one index means the same music
        // item in both.
        table.music.append({rec->ImageFileName, rec->MusicDuration, rec->LrcTextProperty});
        totals.audioFileStr << rec->ImageFileName;
    }
    totals.audioDurationUs = sums.audioDurationUs;
    totals.musicCount = sums.itemCount;
    return totals.musicCount;
}

namespace {

// One shortening pass over one duration field: each picture item above the floor loses a
// step (at most down to the floor) while the pictures are longer than the music. True when
// something changed.
bool shortenPass(RecordList pictures, RenderTotals& totals, std::int64_t MyRec::*field) {
    bool changed = false;
    for (MyRec* rec : pictures) {
        // Tested before each item, so the pass stops in the middle of the list once the pictures
        // no longer outlast the music.
        if (totals.videoDurationUs <= totals.audioDurationUs)
            break;
        if (rec->isVideo || rec->*field <= kFitStepUs)
            continue;
        // A whole step would take a time of 0.3 s down to 0.1 s; the cut stops at 0.2 s.
        const std::int64_t cut = std::min<std::int64_t>(kFitStepUs, rec->*field - kFitStepUs);
        // Record and total drop by the same amount, which keeps them in step without summing the
        // list again.
        rec->*field -= cut;
        totals.videoDurationUs -= cut;
        changed = true;
    }
    return changed;
}

} // namespace

bool autoChangeVideoDuration(RecordList pictures, RenderTotals& totals, bool add) {
    const bool anyPicture =
        std::any_of(pictures.begin(), pictures.end(), [](const MyRec* r) { return !r->isVideo; });
    if (add) {
        // Clips are never lengthened, so with clips alone the loop below would add nothing and
        // never end.
        if (!anyPicture)
            return true;
        // Steps are dealt out in turn. Two pictures totalling 10.0 s under 10.5 s of music get
        // three steps of 0.2 s: two go to the first, one to the second, and the total of 10.6 s
        // overshoots by less than one step.
        while (totals.audioDurationUs > totals.videoDurationUs) {
            for (MyRec* rec : pictures) {
                if (totals.audioDurationUs <= totals.videoDurationUs)
                    break;
                if (rec->isVideo)
                    continue;
                rec->PictureDelay += kFitStepUs;
                totals.videoDurationUs += kFitStepUs;
            }
        }
        return true;
    }

    const qint64 pictureCount =
        std::count_if(pictures.begin(), pictures.end(), [](const MyRec* r) { return !r->isVideo; });
    // Clips cannot be shortened, so the music must outlast them and leave the minimum share for
    // each picture. The test comes before any change, so a refusal leaves records and totals as
    // they were.
    if (totals.audioDurationUs <= totals.vDurationUs ||
        totals.vDurationUs + kMinPictureShareUs * pictureCount > totals.audioDurationUs)
        return false;
    // The condition does the work, one step per picture and pass. A pass that changes nothing
    // returns false, which ends the loop when every picture is at its floor. Transitions are
    // touched only if the picture times did not suffice.
    while (totals.videoDurationUs > totals.audioDurationUs &&
           shortenPass(pictures, totals, &MyRec::PictureDelay)) {
    }
    while (totals.videoDurationUs > totals.audioDurationUs &&
           shortenPass(pictures, totals, &MyRec::TransitionDelay)) {
    }
    // From here the total stands one step above the sum of the records' times, and outputPlan
    // takes its length from this raised value.
    totals.videoDurationUs += kFitStepUs;
    return true;
}

PreviewInterval setPreviewInterval(RecordList pictures, int current) {
    PreviewInterval result;
    if (pictures.empty())
        return result;
    const int count = static_cast<int>(pictures.size());
    // Moves on by one and wraps: of three items, 0 leads to 1, 2 leads back to 0, and so does a
    // negative index.
    result.index = (current < 0 || current >= count - 1) ? 0 : current + 1;
    const MyRec* rec = pictures[size_t(result.index)];
    // Microseconds become tenths of a second, with the rest cut off: 1,250,000 gives 12.
    result.transitionTenths = static_cast<int>(rec->TransitionDelay * 10 / 1000000);
    result.pictureMs = static_cast<int>(rec->PictureDelay / 1000);
    return result;
}

qint64 getTotalOutputSize(RecordList pictures,
                          const std::function<bool(const QString&)>& fileExists) {
    qint64 total = 0;
    qint64 converted = 0;
    for (const MyRec* rec : pictures) {
        const qint64 us = rec->PictureDelay + rec->TransitionDelay;
        total += us;
        // A clip adds conversion size only while its converted file is missing; an empty name is
        // not passed to fileExists.
        if (rec->isVideo && rec->NeedConvert &&
            (rec->hasConvertedFileName.isEmpty() || !fileExists(rec->hasConvertedFileName)))
            converted += us;
    }
    // Rounding to nearest with halves to even, whatever mode the caller left set.
    const int oldMode = std::fegetround();
    std::fesetround(FE_TONEAREST);
    // One minute of slides gives 60,000,000 * 6000 / 8,000,000 = 45000, and divided by 1024 this
    // rounds to 44. If that minute is a clip still to be converted, another 60000 is added and the
    // result is 103.
    const double video = std::nearbyint(double(total) * 6000.0 / 8000000.0);
    const double clips = std::nearbyint(double(converted) * 8000.0 / 8000000.0);
    const auto mib = static_cast<qint64>(std::nearbyint((video + clips) / 1024.0));
    // The rounding mode applies to the whole thread, so leaving it changed would affect the
    // caller's later arithmetic.
    std::fesetround(oldMode);
    return mib;
}

} // namespace output
