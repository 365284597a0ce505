// The main window's decorated slide picture: after an item's picture or decoration changed,
// the item is drawn with its decoration and baked for rendering, and its board cell shows the
// result. The drawing is slideshow/render/slide's; this file binds it to the item and the board.

#include "slideshow/project/main_window.h"
#include "slideshow/project/main_window_parts.h"

#include "platform/skin/message_box.h"
#include "slideshow/render/slide/slide_picture.h"
#include "slideshow/storyboard/image_list_board.h"
#include "slideshow/storyboard/thumbnail_board.h"

#include <QFileInfo>

#include <optional>

namespace project {

slide::SlideDecoration decorationOf(const storyboard::MyRec& rec) {
    slide::SlideDecoration d;
    d.id = rec.Id;
    d.text = rec.Text;
    d.originalImageFileName = rec.OriginalImageFileName;
    d.isVideo = rec.isVideo;
    d.cutImageMode = rec.CutImageMode;
    d.cutRotateMode = rec.CutRotateMode;
    d.cut = QRectF(rec.CutX, rec.CutY, rec.CutWidth, rec.CutHeight);
    d.rotate = rec.Rotate;
    d.imageEffect = rec.ImageEfect;
    d.flipHorizontal = rec.FlipHorizontal;
    d.flipVertical = rec.FlipVertical;
    d.addEdgeImage = rec.AddEdgeImage;
    d.hasAddImage = rec.hasAddImage;
    d.addImages = rec.AddImages;
    d.addTexts = rec.AddTexts;
    d.imageSize = QSize(rec.ImageSizeW, rec.ImageSizeH);
    return d;
}

void MainWindow::showPreviewPic(int index, const draw::Bitmap* source) {
    for (const QString& text : bakePreviewPic(index, source))
        skin::messageBox(this, skin::MessageKind::Error, text, QString::fromUtf8(fixed::kAppTitle),
                         skin::Button::Ok);
}

QStringList MainWindow::bakePreviewPic(int index, const draw::Bitmap* source) {
    storyboard::StoryboardList& pictures = m_storyboard->pictures();
    if (index < 0 || index >= pictures.count())
        return {};
    const slide::BakeOutcome out =
        slide::showPreviewPic(decorationOf(pictures.at(index)), m_paths.tempDir(), source);
    const core::Result<storyboard::Thumbnail> thumb =
        storyboard::makePictureThumbnail(out.imageFileName);
    return storeBake(index, out, thumb.ok() ? &thumb.value() : nullptr);
}

editor::CopyWork MainWindow::copyBake(int index) {
    storyboard::StoryboardList& pictures = m_storyboard->pictures();
    if (index < 0 || index >= pictures.count())
        return {};
    slide::SlideDecoration item = decorationOf(pictures.at(index));
    return [this, item = std::move(item), temp = m_paths.tempDir()]() -> editor::CopyStore {
        // Worker thread: only the snapshot, the item's own files and the temporary folder.
        slide::BakeOutcome out = slide::showPreviewPic(item, temp);
        core::Result<storyboard::Thumbnail> made =
            storyboard::makePictureThumbnail(out.imageFileName);
        std::optional<storyboard::Thumbnail> thumb;
        if (made.ok())
            thumb = std::move(made.value());
        return [this, id = item.id, out = std::move(out), thumb = std::move(thumb)] {
            const storyboard::StoryboardList& now = m_storyboard->pictures();
            for (int i = 0; i < now.count(); ++i)
                if (now.at(i).Id == id)
                    return editor::CopyStored{i, storeBake(i, out, thumb ? &*thumb : nullptr)};
            return editor::CopyStored{};
        };
    };
}

QStringList MainWindow::storeBake(int index, const slide::BakeOutcome& out,
                                  const storyboard::Thumbnail* thumb) {
    storyboard::MyRec& rec = m_storyboard->pictures().at(index);
    rec.beEdited = out.baked;
    rec.ImageFileName = out.imageFileName;
    rec.ImageSizeW = out.imageSize.width();
    rec.ImageSizeH = out.imageSize.height();
    // The cell shows the baked picture but keeps naming the user's file: its hint and "open
    // file location" are about that file, not the work copy in the temporary folder.
    if (thumb && index < m_storyboard->board().count())
        m_storyboard->board().setThumbnail(index, *thumb);
    if (m_imageBoard)
        m_imageBoard->update();

    QStringList texts;
    for (const slide::DrawProblem& problem : out.problems) {
        if (problem.kind == slide::ProblemKind::BadEntry) {
            qInfo("fotavia: %s: %s", qUtf8Printable(rec.Id), qUtf8Printable(problem.detail));
            continue;
        }
        const QString shown = problem.kind == slide::ProblemKind::ZeroSize
                                  ? rec.Text
                                  : QFileInfo(problem.file).fileName();
        texts << slide::defaultMessage(problem.kind, shown);
    }
    return texts;
}

} // namespace project
