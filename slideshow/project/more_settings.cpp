/*
 * Carries the show-wide settings to the window's form and back. moreSettingsForm reads them
 * through partFields, and applyMoreSettings writes them through applyPart, so header and trailer
 * follow the same rules except for the mute box. Lengths are whole seconds in the form and
 * microseconds in the settings. Files are checked on disk again on the way back, because they can
 * vanish while the window is open.
 */
#include "slideshow/project/more_settings.h"

#include "slideshow/project/storyboard_dialogs.h"
#include "slideshow/project/ui_texts.h"
#include "slideshow/render/output/profile_string.h"
#include "slideshow/storyboard/item_factory.h"
#include "slideshow/storyboard/my_rec.h"

#include <QFileInfo>

#include <algorithm>

namespace project {

namespace {

constexpr int64_t kSecondUs = 1000000;

// A part that is off has no useful length, so the form keeps its default of 5 seconds. Otherwise
// the length is cut to whole seconds and clamped: 3,700,000 us gives 3, 500,000 us gives 0 and so
// 2.
MorePartFields partFields(const storyboard::ShowPart& part) {
    MorePartFields f;
    f.checked = part.Add;
    f.mode = part.Mode;
    f.file = part.File;
    f.mute = part.Mute;
    if (part.Add)
        f.seconds =
            int(std::clamp<int64_t>(part.DurationUs / kSecondUs, kMinPartSeconds, kMaxPartSeconds));
    return f;
}

// Opaque black; the top byte is the alpha.
QImage blackFrame(QSize frame) {
    QImage img(frame, QImage::Format_ARGB32_Premultiplied);
    img.fill(0xff000000u);
    return img;
}

// One part's OK; header says whether the picture kind's mute box shifts the music.
void applyPart(const MorePartFields& f, storyboard::ShowPart& part, bool header, QSize frame,
               const PartProbe& probe) {
    part.Add = f.checked && !f.file.isEmpty() && QFileInfo::exists(f.file);
    part.Mode = f.mode;
    part.File = f.file;
    if (f.file.isEmpty()) {
        part.Texts.clear();
        part.Images.clear();
        part.EdgeImage.clear();
    }
    // A picture trailer keeps its stored Mute, as its box is hidden in the window.
    if (header || part.isVideo())
        part.Mute = f.mute;
    // Returns before the probe, so a missing video is never opened; its old aspect ratio and frame
    // rate stay.
    if (!part.Add) {
        part.DurationUs = 0;
        part.Bitmap = blackFrame(frame);
        return;
    }
    part.DurationUs = int64_t(std::clamp(f.seconds, kMinPartSeconds, kMaxPartSeconds)) * kSecondUs;
    if (part.isVideo()) {
        // The probed length replaces the one from the seconds field. A video without sound is
        // muted whatever the box says.
        const PartVideoFacts facts = probe(f.file);
        part.DurationUs = facts.durationUs;
        part.Mute = !facts.hasAudio || f.mute;
        part.AspectRatio = facts.aspectRatio;
        part.FrameRate = facts.frameRate;
    }
}

} // namespace

MoreSettingsForm moreSettingsForm(const storyboard::ShowSettings& show) {
    MoreSettingsForm f;
    f.header = partFields(show.Header);
    f.trailer = partFields(show.Trailer);
    f.showEdgeInHeader = show.ShowEdgeInHeader;
    f.showEdgeInTrailer = show.ShowEdgeInTrailer;
    f.showLogoInHeader = show.ShowLogoInHeader;
    f.showLogoInTrailer = show.ShowLogoInTrailer;
    f.bgColor = show.BGColor;
    f.bgFile = show.BGImageFile;
    f.bgChecked =
        show.AddBGImage && !show.BGImageFile.isEmpty() && QFileInfo::exists(show.BGImageFile);
    f.bgVideoFile = show.BGVideoFile;
    return f;
}

// Fills a temporary item with the file name, lets the item probe complete it and copies out the
// four facts.
PartVideoFacts probePartVideo(const QString& file) {
    storyboard::MyRec rec;
    rec.isVideo = true;
    rec.OriginalImageFileName = rec.ImageFileName = file;
    storyboard::probeVideoFile(rec);
    PartVideoFacts facts;
    facts.durationUs = rec.PictureDelay;
    facts.hasAudio = rec.hasAudio;
    facts.aspectRatio = rec.AspectRatio;
    facts.frameRate = rec.VideoFrameRate;
    return facts;
}

void applyMoreSettings(const MoreSettingsForm& form, storyboard::ShowSettings& show, QSize frame,
                       const PartProbe& probe) {
    applyPart(form.header, show.Header, true, frame, probe);
    // Follows the header's update so that the shift is worked out from the new settings; with the
    // header off it is 0.
    show.HeaderMusicShift = show.Header.Add ? show.musicShiftFor() : 0;
    applyPart(form.trailer, show.Trailer, false, frame, probe);
    show.BGImageFile = form.bgFile;
    show.AddBGImage = form.bgChecked && !form.bgFile.isEmpty() && QFileInfo::exists(form.bgFile);
    show.BGColor = form.bgColor;
    show.BGVideoFile = form.bgVideoFile;
    show.ShowEdgeInHeader = form.showEdgeInHeader;
    show.ShowEdgeInTrailer = form.showEdgeInTrailer;
    show.ShowLogoInHeader = form.showLogoInHeader;
    show.ShowLogoInTrailer = form.showLogoInTrailer;
}

QSize frameOfSizeText(const QString& frameSizeText) {
    const QSize size = output::readFrameSize(frameSizeText, 10);
    // QSize calls 0 x 480 valid but empty, so a zero side also leads to the default frame.
    if (!size.isValid() || size.isEmpty())
        return QSize(1280, 720);
    return size;
}

QString partVideoFilter() {
    return QStringLiteral("%1 (%2)").arg(uiText(u"Dialog", u"AllSupportedFile"), videoPatterns());
}

QString emptyListAlbumFrameText(const QString& buttonCaption) {
    // A text without "%s" comes back unchanged.
    return uiText(u"Selectfrm", u"FrameNeedsPicture").replace(QStringLiteral("%s"), buttonCaption);
}

} // namespace project
