/*
 * Turns a storyboard item, the album frame or a header or trailer picture into an open editor, and
 * a clip into its settings window. editImages() resolves the number it is given, brings the shared
 * working picture up to date by key, fills a SetupContext and lets buildEditorSetup() make the
 * values for SlideEditor::open(). Closing comes back through the handler set in setSlideEditor(),
 * which clears the editing flag and enables the windows again. Clips go through a
 * ClipSettingsRecord that is filled, shown and written back only when confirmed. The free
 * functions touch no hand-off state; the methods share m_working, m_setup, m_mode and m_editing.
 */
#include "slideshow/project/editor_handoff.h"

#include "platform/media/decoder.h"
#include "slideshow/project/more_settings.h"
#include "slideshow/render/output/profile_string.h"
#include "slideshow/render/slide/picture_loader.h"
#include "slideshow/render/transitions/transition_table.h"

#include <QDir>
#include <QFileInfo>

#include <cmath>

namespace project {

// A list's index matches BorderLists::kFolders, and entry 0 is always present, so picture entries
// start at 1. A missing folder lists nothing and leaves just the no-border entry.
BorderLists readBorderLists(const QString& programFolder) {
    BorderLists lists;
    for (std::size_t i = 0; i < lists.captions.size(); ++i) {
        QStringList& captions = lists.captions[i];
        captions << QString::fromUtf8("なし");
        if (i == 1)
            continue; // the second gallery is never filled
        const QDir dir(QDir(programFolder).filePath(QString::fromLatin1(BorderLists::kFolders[i])));
        // The extension is tested without regard to case, and completeBaseName() drops only the
        // last suffix: "a.b.PNG" becomes "a.b". findBorder() puts ".png" back to rebuild the path.
        for (const QFileInfo& f : dir.entryInfoList(QDir::Files, QDir::Name | QDir::IgnoreCase))
            if (f.suffix().compare(QLatin1String("png"), Qt::CaseInsensitive) == 0)
                captions << f.completeBaseName();
    }
    return lists;
}

BorderChoice findBorder(const BorderLists& lists, const QString& programFolder,
                        const QString& path) {
    if (path.isEmpty())
        return {};
    const QString wanted = QDir::cleanPath(path).toLower();
    for (std::size_t l = 0; l < lists.captions.size(); ++l) {
        const QString folder =
            QDir(programFolder).filePath(QString::fromLatin1(BorderLists::kFolders[l]));
        const QStringList& captions = lists.captions[l];
        // Starts at 1 because entry 0 names no file. The second list holds only entry 0, so it can
        // never match.
        for (int e = 1; e < captions.size(); ++e) {
            // The folder constants already end in a slash, so the join doubles it; cleanPath()
            // collapses that, as it did for the wanted path, and both sides compare in lower case.
            const QString file =
                QDir::cleanPath(folder + QLatin1Char('/') + captions[e] + QStringLiteral(".png"));
            if (file.toLower() == wanted)
                return {int(l), e};
        }
    }
    return {};
}

// Sizes that are zero or negative give an empty layout, which also keeps the divisions below from
// dividing by zero.
PreviewLayout editorPreviewLayout(QSize picture, QSize area) {
    const int w = picture.width(), h = picture.height();
    const int cw = area.width(), ch = area.height();
    PreviewLayout out;
    if (w <= 0 || h <= 0 || cw <= 0 || ch <= 0)
        return out;
    if (cw >= w && ch >= h) {
        out.image = picture;
        out.panel = QRect(QPoint((cw - w) / 2, (ch - h) / 2), picture);
        return out;
    }
    if (double(w) / h >= double(cw) / ch) {
        // g is the rest of the area's height once the picture fills its width, with 0.5 for
        // rounding. A 1920 x 1080 picture in 690 x 420: 420.5 - 388.125 truncates to 32, so the
        // image is 690 x 388 at y 16.
        const int g = int(std::trunc(ch + 0.5 - double(int64_t(cw) * h) / w));
        out.image = QSize(cw, ch - g);
        out.panel = QRect(QPoint(0, g / 2), out.image);
    } else {
        // The same with the axes swapped: 1080 x 1920 in 690 x 420 gives 690.5 - 236.25, truncated
        // to 454, so the image is 236 x 420 at x 227.
        const int g = int(std::trunc(cw + 0.5 - double(int64_t(ch) * w) / h));
        out.image = QSize(cw - g, ch);
        out.panel = QRect(QPoint(g / 2, 0), out.image);
    }
    return out;
}

// Each length has its own offset into one flat list: direction 3 gives entry 13 for length 1, 4
// for length 2 and 21 for length 3. Any other length is entry 0, whatever the direction.
int movementEntry(int pushPullLen, int lenDirection) {
    switch (pushPullLen) {
    case 1:
        return lenDirection + 10;
    case 2:
        return lenDirection + 1;
    case 3:
        return lenDirection + 18;
    default:
        return 0;
    }
}

// Fills the values common to the modes first, then those of the album frame or of an item, and
// last looks up the border, since borderPath comes from either branch. Fields not assigned here
// keep EditorSetup's defaults; editPart() overrides several of them afterwards.
EditorSetup buildEditorSetup(const storyboard::MyRec& item, const SetupContext& c) {
    EditorSetup s;
    s.mode = c.mode;
    s.activeRequest = c.activeRequest;
    s.editImageId = c.editImageId;
    if (c.templ.TemplateMode != 0 && c.templ.FFrameHeight > 0)
        s.reRate = double(c.templ.FFrameWidth) / c.templ.FFrameHeight;
    s.resolutionLabel = QString::fromUtf8("現在の出力解像度") + QString::fromUtf8("：") +
                        QString(c.frameSizeText).replace(QLatin1Char('*'), QStringLiteral(" x "));
    s.preview = editorPreviewLayout(c.workingPicture, c.previewArea);
    // With a single item there is nothing to step to or copy to. A count of 0, as editPart()
    // leaves it, does not take this branch.
    if (c.nodeCount == 1)
        s.previousEnabled = s.nextEnabled = s.applyToAllEnabled = false;
    for (const transitions::Effect& e : transitions::TransitionTable::entries())
        s.transitions << QStringLiteral("%1 - %2")
                             .arg(e.number, 3, 10, QLatin1Char('0'))
                             .arg(QString::fromUtf8(e.name));
    // TransitionID counts from 1 and the list from 0, so ID 5 selects row 4. An ID of 0 gives -1;
    // editPart() has such an ID and sets the index itself.
    s.transitionIndex = item.TransitionID - 1;
    s.movementIndex = movementEntry(item.PushPullLen, item.LenDirection);
    // The delays are held in microseconds: 3000000 becomes 3.0 seconds.
    s.pictureSeconds = double(item.PictureDelay) / 1000000.0;
    s.transitionSeconds = double(item.TransitionDelay) / 1000000.0;
    s.originalImageFileName = item.OriginalImageFileName;
    s.enableCutImage = item.CutImageMode >= 0;
    s.cutRotateMode = item.CutRotateMode;
    // Here 0 and above mean cropped and -1 means not cropped. A cropped item shows its rectangle
    // with the mode fixed and only cancelling the crop enabled; an uncropped one has only the cut
    // button.
    if (item.CutImageMode >= 0) {
        s.cutEdits = QRectF(item.CutX, item.CutY, item.CutWidth, item.CutHeight);
        s.cutMode = item.CutImageMode;
        s.cutModeEnabled = false;
    }
    s.cutButtonEnabled = item.CutImageMode == -1;
    s.cancelCutEnabled = item.CutImageMode >= 0;
    s.beEdited = item.beEdited;

    QString borderPath;
    if (c.mode == kAlbumFrameMode) {
        s.pages = {EditorPage::AddEdge};
        s.activePage = EditorPage::AddEdge;
        s.activePageCaption = c.albumFrameCaption;
        s.caption = QString::fromUtf8("フレームを設定");
        s.applyToAllVisible = false;
        s.videoFrameFile = s.edgeFileName = c.videoFrameFile;
        s.addVideoFrame = !c.videoFrameFile.isEmpty() && QFileInfo::exists(c.videoFrameFile);
        borderPath = c.videoFrameFile;
    } else {
        s.addTexts = item.AddTexts;
        s.addImages = item.AddImages;
        s.edgeFileName = item.AddEdgeImage;
        borderPath = item.AddEdgeImage;
        s.flipHorizontal = item.FlipHorizontal;
        s.flipVertical = item.FlipVertical;
        s.editorRotation = item.Rotate;
        s.imageEffect = item.ImageEfect;
        // Quarter turns move to a check box and the free angle goes back to 0: Rotate 180 checks
        // turnAngle[1], while Rotate 45 stays in editorRotation with no angle box checked. Once
        // the angle is 0 the remaining comparisons cannot match.
        if (s.editorRotation > 0) {
            s.turnRight = true;
            s.angleBoxesEnabled = true;
            const int angles[3] = {90, 180, 270};
            for (int i = 0; i < 3; ++i) {
                if (s.editorRotation == angles[i]) {
                    s.turnAngle[std::size_t(i)] = true;
                    s.editorRotation = 0;
                }
            }
        }
        // Only the transition request narrows the tabs. The caption and border requests get the
        // usual pages with RotationFlip active here; the editor reads activeRequest to go further.
        if (c.activeRequest == kTransitionPageRequest) {
            s.pages = {EditorPage::Effect};
            s.activePage = EditorPage::Effect;
            s.caption = c.transitionCaption;
        } else {
            s.pages = {EditorPage::RotationFlip, EditorPage::AddText, EditorPage::AddImage,
                       EditorPage::AddEdge, EditorPage::PicInPic};
            s.activePage = EditorPage::RotationFlip;
        }
    }
    s.border = findBorder(c.borders, c.programFolder, borderPath);
    return s;
}

ClipSettingsRecord clipSettingsFor(const storyboard::MyRec& clip, const QString& frameSizeText) {
    ClipSettingsRecord r;
    r.audioEnabled = clip.hasAudio;
    // keepAudio counts only when the clip has audio, so a clip without it starts unchecked.
    r.audioChecked = clip.hasAudio && clip.keepAudio;
    r.volume = clip.Volume;
    r.volume0 = clip.Volume0;
    r.showEdge = clip.VideoShowEdge;
    r.showLogo = clip.VideoShowLogo;
    r.needConvert = clip.NeedConvert;
    r.variableFrameRate = clip.isVariableFrameRate;
    r.addEffect = clip.VideoAddEffect == 151;
    if (frameSizeText.contains(QLatin1Char('*'))) {
        const QSize frame = output::readFrameSize(frameSizeText, 10);
        // Without a frame height there is no output aspect to crop to.
        if (frame.isValid() && frame.height() > 0)
            r.rRate = double(frame.width()) / frame.height();
    }
    const int w = clip.ImageSizeW;
    int h = 0;
    // The stored height is kept when it agrees with AspectRatio to within 0.01; otherwise the
    // height is derived from the width. A 720 x 480 clip with a ratio of 16:9 has 1.5 against
    // 1.78, so it is shown as 720 x 405. Without a positive ratio the stored height stands.
    if (clip.ImageSizeH != 0 &&
        std::abs(double(clip.ImageSizeW) / clip.ImageSizeH - clip.AspectRatio) < 0.01)
        h = clip.ImageSizeH;
    else if (clip.AspectRatio > 0)
        h = int(std::trunc(clip.ImageSizeW / clip.AspectRatio + 0.5));
    else
        h = clip.ImageSizeH;
    r.display = QSize(w, h);
    // These are four upper bounds packed in a QRect, not an area: 720 x 405 allows x up to 620, y
    // up to 305, width 720 and height 405.
    r.limits = QRect(w - 100, h - 100, w, h);
    r.cutMode = clip.CutImageMode;
    // For clips 0 means no crop, unlike the -1 of pictures; the fields then start with the whole
    // displayed clip.
    if (clip.CutImageMode != 0)
        r.cut = QRectF(clip.CutX, clip.CutY, clip.CutWidth, clip.CutHeight);
    else
        r.cut = QRectF(0, 0, w, h);
    r.rotateMode = clip.VideoRotateMode;
    return r;
}

bool applyClipSettings(const ClipSettingsRecord& r, storyboard::MyRec& clip) {
    // The record's tag starts at 0, so a window that closes without confirming leaves the clip
    // untouched.
    if (r.tag != 1)
        return false;
    clip.NeedConvert = r.needConvert;
    clip.keepAudio = r.audioChecked;
    clip.Volume = r.volume;
    clip.Volume0 = r.volume0;
    clip.VideoRotateMode = std::uint8_t(r.rotateMode);
    clip.VideoShowEdge = r.showEdge;
    clip.VideoShowLogo = r.showLogo;
    clip.CutX = r.cut.x();
    clip.CutY = r.cut.y();
    clip.CutWidth = r.cut.width();
    clip.CutHeight = r.cut.height();
    clip.CutImageMode = r.cutMode;
    clip.VideoAddEffect = r.addEffect ? 151 : 177;
    return true;
}

draw::Bitmap loadWorkingPicture(const storyboard::MyRec& item, int mode, QSize frame) {
    slide::LoadOptions o;
    o.crop = item.CutImageMode >= 0;
    o.cropRotateMode = item.CutRotateMode;
    o.cropRect = QRectF(item.CutX, item.CutY, item.CutWidth, item.CutHeight);
    o.rotated = item.Rotate;
    // Starts as a failure, so a clip that does not open or yields no frame falls through to the
    // black picture below.
    core::Result<draw::Bitmap> loaded = core::fail(QString());
    if (mode == kAlbumFrameMode) {
        o.outputMode = true;
        o.frameSize = frame;
        if (item.isVideo) {
            media::Decoder decoder;
            if (decoder.open(item.OriginalImageFileName))
                if (auto first = decoder.thumbnail())
                    loaded = slide::getBitmap(*first, o);
        } else {
            loaded = slide::getBitmap(item.ImageFileName, o);
        }
    } else {
        loaded = slide::getBitmap(item.OriginalImageFileName, o);
    }
    if (loaded)
        return std::move(loaded.value());
    // A picture that cannot be read leaves the working picture black; the editor opens.
    QImage black(mode == kAlbumFrameMode ? frame : QSize(item.ImageSizeW, item.ImageSizeH),
                 QImage::Format_ARGB32_Premultiplied);
    black.fill(0xff000000u);
    return draw::Bitmap(black);
}

EditorHandoff::EditorHandoff(HandoffHost host, WorkingPicture& working)
    : m_host(std::move(host)), m_working(working) {
    // Installs m_noEditor, so m_editor is never null and the other methods call it without a
    // check.
    setSlideEditor(nullptr);
}

void EditorHandoff::setSlideEditor(SlideEditor* editor) {
    m_editor = editor ? editor : &m_noEditor;
    // The handler captures this, so the editor must not report a close after the hand-off is
    // destroyed.
    m_editor->setClosedHandler([this] { editorClosed(); });
}

bool EditorHandoff::loadItemPicture(int index, bool timedCaptions) {
    storyboard::MyRec* item = m_host.item ? m_host.item(index) : nullptr;
    if (!item)
        return false;
    // Set before the key check, so the focus follows the editor even when the picture is already
    // loaded.
    m_focused = index;
    const QSize frame = frameOfSizeText(m_host.frameSizeText ? m_host.frameSizeText() : QString());
    // The key: the item's Id, a hyphen and the editor's mode (1 for the timed captions).
    const QString key = item->Id + QStringLiteral("-%1").arg(timedCaptions ? 1 : kSlideMode);
    if (m_working.key == key)
        return true;
    m_working.locked = true;
    // The timed captions are placed on the picture as the output frame shows it: the album
    // frame's loading, at output size.
    std::optional<draw::Bitmap> timed;
    // An empty result from the host falls back to the album frame's loading.
    if (timedCaptions && m_host.timedCaptionPicture)
        timed = m_host.timedCaptionPicture(*item, frame);
    if (timed)
        m_working.picture = std::move(*timed);
    else if (timedCaptions)
        m_working.picture = m_host.load ? m_host.load(*item, kAlbumFrameMode, frame)
                                        : loadWorkingPicture(*item, kAlbumFrameMode, frame);
    else
        m_working.picture = m_host.load ? m_host.load(*item, kSlideMode, frame)
                                        : loadWorkingPicture(*item, kSlideMode, frame);
    m_working.locked = false;
    // Set only after the picture is in place, so the key never names a picture still being loaded.
    m_working.key = key;
    return true;
}

void EditorHandoff::editImages(int id, int activeRequest) {
    if (m_editing)
        return;
    int mode = kSlideMode;
    bool timedCaptions = false;
    // The larger threshold is tested first, since its numbers also pass the album frame's test:
    // 10000002 means the timed captions of item 3. The album frame always works on item 0, so an
    // empty storyboard opens nothing.
    if (id >= kTimedCaptionId) {
        timedCaptions = true;
        id -= kTimedCaptionId;
    } else if (id >= kAlbumFrameId) {
        mode = kAlbumFrameMode;
        id = 0;
    }
    storyboard::MyRec* item = m_host.item ? m_host.item(id) : nullptr;
    if (!item)
        return;
    // Clips never reach the slide editor in slide mode, and timed captions on a clip open nothing.
    // In album-frame mode a clip passes on and supplies its first frame.
    if (item->isVideo && mode == kSlideMode) {
        if (!timedCaptions)
            editVideo(*item);
        if (m_host.setBoardEnabled)
            m_host.setBoardEnabled(true);
        return;
    }
    m_focused = id;
    m_mode = mode;
    if (m_host.select)
        m_host.select(id);

    const QString frameText = m_host.frameSizeText ? m_host.frameSizeText() : QString();
    const QSize frame = frameOfSizeText(frameText);
    storyboard::TemplateState templ;
    const QString key = item->Id + QStringLiteral("-%1").arg(timedCaptions ? 1 : mode);
    // Must be read before loadItemPicture(), which stores the new key and would make this
    // comparison always false.
    const bool reload = m_working.key != key;
    if (mode == kSlideMode)
        loadItemPicture(id, timedCaptions);
    if (reload) {
        m_working.locked = true;
        if (mode == kSlideMode && m_host.templateName && m_host.programFolder)
            templ = storyboard::setCurTemplate(m_host.programFolder(), m_host.templateName(),
                                               frame.width(), frame.height());
        // Slide mode has its picture from loadItemPicture() already; only the album frame is
        // loaded here.
        if (mode != kSlideMode) {
            m_working.picture = m_host.load ? m_host.load(*item, mode, frame)
                                            : loadWorkingPicture(*item, mode, frame);
            m_working.key = key;
        }
        m_working.locked = false;
    } else if (m_host.templateName && m_host.programFolder) {
        templ = storyboard::setCurTemplate(m_host.programFolder(), m_host.templateName(),
                                           frame.width(), frame.height());
    }
    if (m_host.setBoardEnabled)
        m_host.setBoardEnabled(false);
    if (mode == kSlideMode && m_host.setMainEnabled)
        m_host.setMainEnabled(false);

    SetupContext c;
    c.mode = mode;
    c.activeRequest = activeRequest;
    c.editImageId = id;
    c.frameSizeText = frameText;
    c.templ = templ;
    c.workingPicture = m_working.picture.image().size();
    c.nodeCount = m_host.count ? m_host.count() : 0;
    c.programFolder = m_host.programFolder ? m_host.programFolder() : QString();
    c.borders = readBorderLists(c.programFolder);
    c.videoFrameFile = m_host.videoFrameFile ? m_host.videoFrameFile() : QString();
    m_setup = buildEditorSetup(*item, c);
    m_setup.timedCaptions = timedCaptions;
    // Set before open(), like the disabling above, because open() may close the editor before it
    // returns, as CancellingSlideEditor does. Setting it afterwards would leave the hand-off
    // marked as editing. Outside album-frame mode open() need not wait for the close, so the item
    // must stay valid until then.
    m_editing = true;
    m_editor->open(m_setup, *item, mode == kAlbumFrameMode);
}

QImage EditorHandoff::editPart(storyboard::ShowPart& part, bool header, QSize frame) {
    storyboard::MyRec temp;
    temp.Id = header ? QStringLiteral("Header") : QStringLiteral("Trailer");
    temp.OriginalImageFileName = temp.ImageFileName = part.File;
    temp.PictureDelay = 3000000;
    temp.TransitionDelay = 1000000;
    temp.TransitionID = 0;
    temp.AddTexts = part.Texts;
    temp.AddImages = part.Images;
    temp.hasAddImage = part.Images.contains(QLatin1String("|%|1"));
    temp.AddEdgeImage = part.EdgeImage;
    temp.CutImageMode = -1;

    // The editor works on the picture at output size.
    slide::LoadOptions whole;
    QImage stretched(frame, QImage::Format_ARGB32_Premultiplied);
    stretched.fill(0xff000000u);
    if (auto loaded = slide::getBitmap(part.File, whole)) {
        stretched = loaded->image()
                        .scaled(frame, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                        .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    }
    m_working.locked = true;
    m_working.picture = draw::Bitmap(stretched);
    // The key matches no item's key, so the next item loads its own picture again. editPart()
    // itself never compares keys and reloads on each call.
    m_working.key = QStringLiteral("HT");
    m_working.locked = false;

    SetupContext c;
    c.mode = kHeaderTrailerMode;
    c.workingPicture = frame;
    c.frameSizeText = QStringLiteral("%1*%2").arg(frame.width()).arg(frame.height());
    c.programFolder = m_host.programFolder ? m_host.programFolder() : QString();
    c.borders = readBorderLists(c.programFolder);
    m_setup = buildEditorSetup(temp, c);
    // These replace what buildEditorSetup() chose for an ordinary item, so they must follow it;
    // the single transition row makes index 0 valid.
    m_setup.caption =
        QString::fromUtf8(header ? "オープニング画像を編集" : "エンディング画像を編集");
    m_setup.previousEnabled = m_setup.nextEnabled = m_setup.applyToAllEnabled = false;
    m_setup.applyToAllVisible = false;
    m_setup.transitions = QStringList{QStringLiteral("0")};
    m_setup.transitionIndex = 0;
    m_setup.pages = {EditorPage::AddText, EditorPage::AddImage, EditorPage::AddEdge};
    m_setup.activePage = EditorPage::AddText;
    m_mode = kHeaderTrailerMode;
    m_editing = true;
    // Must be modal: temp is a local that the editor writes into, and its fields are copied back
    // right after this returns.
    m_editor->open(m_setup, temp, true);

    part.File = temp.OriginalImageFileName;
    part.Texts = temp.AddTexts;
    part.Images = temp.AddImages;
    part.EdgeImage = temp.AddEdgeImage;
    return m_editor->previewPicture();
}

void EditorHandoff::editorClosed() {
    // Cleared first, so that a host callback below may already open another editor. m_mode still
    // tells how this one was opened, and only slide mode had disabled the main window.
    m_editing = false;
    if (m_host.setBoardEnabled)
        m_host.setBoardEnabled(true);
    if (m_mode == kSlideMode) {
        if (m_host.setMainEnabled)
            m_host.setMainEnabled(true);
        if (m_host.refreshStatus)
            m_host.refreshStatus();
    }
    if (m_host.closed)
        m_host.closed();
}

void EditorHandoff::editVideo(storyboard::MyRec& clip) {
    if (!clip.isVideo)
        return;
    ClipSettingsRecord record =
        clipSettingsFor(clip, m_host.frameSizeText ? m_host.frameSizeText() : QString());
    // The values are applied as soon as exec() returns, so it has to block until the window is
    // closed; the document counts as modified only if they were confirmed.
    m_clip->exec(record);
    if (applyClipSettings(record, clip) && m_host.setDocumentModified)
        m_host.setDocumentModified();
}

} // namespace project
