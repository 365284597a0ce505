/*
 * Two ways to change many tasks of the queue in one call, both ending in
 * queue::applyProfileChoice, which settles profiles and output names. settingsApplyToAll hands it
 * the node list with one profile for all. editApplyToAll first copies the edited task's options
 * into each eligible task and then has the names rebuilt with the profiles kept. The exists
 * callback passes straight through, so the disk check stays with the caller.
 */
#include "converter/options/apply_to_all.h"

#include "converter/queue/profile_change.h"

namespace options {

std::vector<queue::QueueNode*>
settingsApplyToAll(queue::TaskQueue& tasks, const QString& profile, int group, int row,
                   const QString& outputFolder, const std::function<bool(const QString&)>& exists) {
    // Only the profile and its place in the table are set, so keepTaskProfiles stays at its
    // default. The whole node list goes in unfiltered; unlike editApplyToAll, nothing is skipped
    // here, and that choice is left to applyProfileChoice.
    queue::ProfileChoice choice;
    choice.profile = profile;
    choice.group = group;
    choice.index = row;
    return queue::applyProfileChoice(tasks, tasks.nodes(), choice, outputFolder, exists);
}

namespace {

// Copies field by field instead of assigning the whole set, because the rest belongs to each task
// alone, such as its FileName. A new option reaches the other tasks only when it gets a line here.
void copyEditedOptions(const queue::OutFileSet& e, queue::OutFileSet& t) {
    t.grpNormItemIndex = e.grpNormItemIndex;
    t.grpAspectRatioItemIndex = e.grpAspectRatioItemIndex;
    t.chkAudioVolumeChecked = e.chkAudioVolumeChecked;
    t.edtAudioVolumeText = e.edtAudioVolumeText;
    t.chkCropChecked = e.chkCropChecked;
    t.chkCropAddBarChecked = e.chkCropAddBarChecked;
    t.edtCropTopText = e.edtCropTopText;
    t.edtCropBottomText = e.edtCropBottomText;
    t.edtCropLeftText = e.edtCropLeftText;
    t.edtCropRightText = e.edtCropRightText;
    t.chkPadChecked = e.chkPadChecked;
    t.edtPadTopText = e.edtPadTopText;
    t.edtPadBottomText = e.edtPadBottomText;
    t.edtPadLeftText = e.edtPadLeftText;
    t.edtPadRightText = e.edtPadRightText;
    t.chkVertFlipChecked = e.chkVertFlipChecked;
    t.chkHoriFlipChecked = e.chkHoriFlipChecked;
    t.chkNegateChecked = e.chkNegateChecked;
    t.RotateDegree = e.RotateDegree;
    t.chkScaleChecked = e.chkScaleChecked;
    t.chkRotateChecked = e.chkRotateChecked;
    t.edtScaleText = e.edtScaleText;
    t.edtRotateText = e.edtRotateText;
    t.trbBrightnessPosition = e.trbBrightnessPosition;
    t.trbContrastPosition = e.trbContrastPosition;
    t.trbSaturationPosition = e.trbSaturationPosition;
    t.AudioFilterChennls = e.AudioFilterChennls;
    t.chkAddImageChecked = e.chkAddImageChecked;
    t.edtImageFileText = e.edtImageFileText;
    t.edtAlphaBlendValue = e.edtAlphaBlendValue;
    t.sEdAddImageLeftValue = e.sEdAddImageLeftValue;
    t.sEdAddImageTopValue = e.sEdAddImageTopValue;
    t.btnTransparentColorColorValue = e.btnTransparentColorColorValue;
    // The picture is the one conditional field: with the overlay off, or on with an empty file
    // name, the target keeps its own AddBitmap, though its switch and file name have already been
    // overwritten above.
    if (e.chkAddImageChecked && !e.edtImageFileText.isEmpty())
        t.AddBitmap = e.AddBitmap;
    t.chkAddTextChecked = e.chkAddTextChecked;
    t.edtAddTextText = e.edtAddTextText;
    t.TextFontDalog = e.TextFontDalog;
    t.sEdAddTextLeftValue = e.sEdAddTextLeftValue;
    t.sEdAddTextTopValue = e.sEdAddTextTopValue;
    t.AddTextStartTimeValue = e.AddTextStartTimeValue;
    t.AddTextEndTimeValue = e.AddTextEndTimeValue;
    t.AddImgStartTimeValue = e.AddImgStartTimeValue;
    t.AddImgEndTimeValue = e.AddImgEndTimeValue;
    t.chkCopyTimestampChecked = e.chkCopyTimestampChecked;
    t.chkConvertToRGB32 = e.chkConvertToRGB32;
    t.chbUseExternaDecoderChecked = e.chbUseExternaDecoderChecked;
    t.AutoPadBlackBarOrCropLeftRight = e.AutoPadBlackBarOrCropLeftRight;
    t.EnabledCBR = e.EnabledCBR;
}

} // namespace

std::vector<queue::QueueNode*> editApplyToAll(queue::TaskQueue& tasks,
                                              const queue::OutFileSet& edited,
                                              const QString& outputFolder,
                                              const std::function<bool(const QString&)>& exists) {
    // A copy: the edited task is one of the nodes walked.
    const queue::OutFileSet source = edited;
    std::vector<queue::QueueNode*> targets;
    for (queue::QueueNode* n : tasks.nodes()) {
        // The null test has to stay ahead of the copy below, which dereferences OutFileSet.
        if (n->rec.ImageIndex == queue::kNodeDvdDisc || n->rec.Merged || !n->rec.OutFileSet)
            continue;
        copyEditedOptions(source, *n->rec.OutFileSet);
        targets.push_back(n);
    }
    // With keepTaskProfiles set, profile, group and index can stay unset. Only the nodes collected
    // above are passed, so skipped ones keep their names.
    queue::ProfileChoice choice;
    choice.keepTaskProfiles = true;
    return queue::applyProfileChoice(tasks, targets, choice, outputFolder, exists);
}

} // namespace options
