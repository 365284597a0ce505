/*
 * Turns the show-wide settings into the composer's configuration for one frame size. The template
 * is loaded first, because it decides whether the edge and background come from it or from the
 * user's settings; header and trailer follow through composePart(). A file that fails to load adds
 * an entry to the problem list and the work goes on, so the caller gets a usable result together
 * with everything that went wrong.
 */
#include "slideshow/render/job/show_decor.h"

#include "slideshow/render/slide/slide_picture.h"
#include "slideshow/render/slide/stored_colour.h"

#include <QFileInfo>

namespace job {

namespace {

// Any error code other than the missing-file one counts as unreadable.
slide::ProblemKind kindOf(const core::Error& error) {
    return error.code == slide::kErrorMissingFile ? slide::ProblemKind::MissingFile
                                                  : slide::ProblemKind::UnreadableFile;
}

// The header or trailer; false when it is left out.
bool composePart(const storyboard::ShowPart& part, bool showEdge, QSize frame, BookendSource& out,
                 slide::DrawProblems& problems) {
    if (!part.Add)
        return false;
    if (!QFileInfo::exists(part.File)) {
        problems.push_back({slide::ProblemKind::MissingFile, part.File, {}});
        return false;
    }
    // Cleared only once the part is accepted; a part that is left out does not touch the caller's
    // value.
    out = BookendSource{};
    out.showEdge = showEdge;
    // A video is passed on by path and sound flag only. Captions, added pictures and the edge
    // image go into the picture branch alone.
    if (part.isVideo()) {
        out.videoFile = part.File;
        out.keepSound = !part.Mute;
        return true;
    }
    slide::HeaderTrailerPicture picture = slide::loadHeaderTrailerImage(
        part.File, frame, part.Images, part.Texts, part.EdgeImage, true);
    // Problems met while loading do not reject the part: it still returns true, so its duration
    // counts.
    problems.insert(problems.end(), picture.problems.begin(), picture.problems.end());
    out.picture = picture.picture.image();
    out.pictureFile = part.File;
    return true;
}

} // namespace

ShowDecor composeShowDecor(const ShowDecorInput& input, QSize frame) {
    const storyboard::ShowSettings& show = input.show;
    ShowDecor out;
    ComposerConfig& c = out.decor;
    c.frame = frame;
    c.background = slide::storedColour(show.BGColor);
    // Must come before the lambdas below, which read the edge rectangle through references into
    // out.templ.
    out.templ = storyboard::setCurTemplate(input.programFolder, input.templateName, frame.width(),
                                           frame.height());
    const storyboard::TemplateState& t = out.templ;
    const storyboard::Ttemplate& ct = t.CurTemplate;

    // The template's pictures, or the user's: the edge over the frame at the template's edge
    // rectangle (the whole frame without a template), the background under the slides.
    const auto useEdge = [&](const QString& file) {
        auto edge = slide::loadEdgeImage(file, QSize(ct.EdgeW, ct.EdgeH));
        if (!edge) {
            // Returning here leaves both the edge and its position unset.
            out.problems.push_back({kindOf(edge.error()), file, edge.errorText()});
            return;
        }
        c.edge = std::move(edge.value());
        c.edgePos = QPoint(ct.EdgeX, ct.EdgeY);
    };
    const auto useBackground = [&](const QString& file) {
        auto bg = slide::loadBGImage(file, frame);
        if (!bg) {
            // Without the picture, the stored colour set above remains as the background.
            out.problems.push_back({kindOf(bg.error()), file, bg.errorText()});
            return;
        }
        c.backgroundPicture = bg->image();
    };
    // With a template on, the user's own frame and background settings are not looked at.
    if (out.templateOn()) {
        c.slot = slide::TemplateSlot{ct.X1, ct.Y1, ct.W1, ct.H1, ct.Rotate, ct.ShapeMode};
        if (t.TemplateEdgeOn)
            useEdge(t.TemplateEdgeFile);
        if (t.TemplateBGOn)
            useBackground(t.TemplateBGFile);
        // Mode 2 adds a video and does not clear a background picture loaded just before, so both
        // can be set.
        if (t.TemplateMode == 2)
            c.backgroundVideo = t.BGVideoFile;
    } else {
        if (show.AddVideoFrame && !show.VideoFrameFile.isEmpty())
            useEdge(show.VideoFrameFile);
        if (show.AddBGImage)
            useBackground(show.BGImageFile);
    }

    // The duration is copied only for a part that was taken: a 5000000 us header whose file is
    // gone leaves -1, which means no header. The music flag needs a picture header and a negative
    // shift, so a shift of -1 sets it, while 0 or a video header does not.
    if (composePart(show.Header, show.ShowEdgeInHeader, frame, c.header, out.problems)) {
        out.headerDurationUs = show.Header.DurationUs;
        out.musicThroughHeader = show.Header.isPicture() && show.HeaderMusicShift < 0;
    }
    if (composePart(show.Trailer, show.ShowEdgeInTrailer, frame, c.trailer, out.problems))
        out.trailerDurationUs = show.Trailer.DurationUs;
    return out;
}

} // namespace job
