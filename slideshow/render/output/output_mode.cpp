/*
 * Works out how long a run lasts, and how often music or pictures repeat, when the two differ in
 * length. outputPlan reads the durations and the music count from the totals, so these must be
 * filled in beforehand. The two fit modes also change the records and totals through
 * autoChangeVideoDuration.
 */
#include "slideshow/render/output/output_mode.h"

namespace output {

const std::array<OutputModeInfo, kOutputModeCount> kOutputModes{{
    {1, "音乐循环播放直到图片展示结束"},
    {2, "音乐播放结束图片展示终止（图片将不会全部展示）"},
    {3, "以音乐播放长度为准自动减少图片显示时长"},
    {4, "不处理（音乐播放先结束，视频结尾无音乐）"},
    {5, "图片展示完毕后视频终止"},
    {6, "图片循环展示直到音乐播放结束"},
    {7, "以音乐播放长度为准自动增加图片显示时长"},
}};

QString shortenFitErrorText() {
    return QString::fromUtf8(
               "画像ファイルが多いため、表示時間設定中にエラーが発生しました。%1演奏時間の長い曲"
               "に変更するか、復数の音楽ファイルを追加する必要があります。又は音楽をリビット再生"
               "に設定してください。")
        .arg(QStringLiteral("\n\r\n\r"));
}

QString lengthenFitErrorText() {
    return QStringLiteral("Automatically adjust the image display time error!");
}

core::Result<OutputPlan> outputPlan(int mode, RecordList pictures, RenderTotals& totals) {
    OutputPlan plan;
    plan.mode = totals.musicCount == 0 ? kPicturesOnlyMode : mode;
    const qint64 pictureUs = totals.videoDurationUs;
    const qint64 musicUs = totals.audioDurationUs;
    switch (plan.mode) {
    // The loop finds the smallest repeat count that covers the pictures: 30 s of music under 100 s
    // of pictures gives 4.
    case 1:
        plan.timeLengthUs = plan.outputDurationUs = pictureUs;
        plan.loopMusic = true;
        // A music list of zero length can never cover the pictures; it plays once.
        while (musicUs > 0 && musicUs * plan.arTimes < pictureUs)
            ++plan.arTimes;
        break;
    case 2:
        plan.timeLengthUs = plan.outputDurationUs = musicUs;
        break;
    case kShortenFitMode:
        if (!autoChangeVideoDuration(pictures, totals, false))
            return core::fail(shortenFitErrorText());
        // pictureUs was read before the fit, so the length has to come from the totals again.
        plan.timeLengthUs = plan.outputDurationUs = totals.videoDurationUs;
        break;
    case 4:
        plan.timeLengthUs = pictureUs;
        plan.outputDurationUs = musicUs;
        break;
    case 6:
        plan.timeLengthUs = plan.outputDurationUs = musicUs;
        plan.loopImage = true;
        // Without the zero test, pictures of no length would keep this loop from ending.
        while (pictureUs > 0 && pictureUs * plan.vrTimes < musicUs)
            ++plan.vrTimes;
        break;
    case kLengthenFitMode:
        if (!autoChangeVideoDuration(pictures, totals, true))
            return core::fail(lengthenFitErrorText());
        plan.timeLengthUs = plan.outputDurationUs = totals.videoDurationUs;
        break;
    case kPicturesOnlyMode:
    default:
        // Unknown mode numbers land here too; the mode is rewritten so that the plan names the one
        // really used.
        plan.mode = kPicturesOnlyMode;
        plan.timeLengthUs = plan.outputDurationUs = pictureUs;
        plan.loopImage = false;
        break;
    }
    return plan;
}

} // namespace output
