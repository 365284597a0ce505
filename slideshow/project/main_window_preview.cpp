// The main window's decorated slide picture: after an item's picture or decoration changed,
// the item is drawn with its decoration and baked for rendering, and its board cell shows the
// result. The drawing is slideshow/render/slide's; this file binds it to the item and the board.

#include "slideshow/project/main_window.h"
#include "slideshow/project/main_window_parts.h"

#include "platform/skin/message_box.h"
#include "slideshow/render/slide/slide_picture.h"
#include "slideshow/storyboard/image_list_board.h"

#include <QFileInfo>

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
    storyboard::MyRec& rec = pictures.at(index);
    const slide::BakeOutcome out =
        slide::showPreviewPic(decorationOf(rec), m_paths.tempDir(), source);
    rec.beEdited = out.baked;
    rec.ImageFileName = out.imageFileName;
    rec.ImageSizeW = out.imageSize.width();
    rec.ImageSizeH = out.imageSize.height();
    // The cell shows the baked picture but keeps naming the user's file: its hint and "open
    // file location" are about that file, not the work copy in the temporary folder.
    if (index < m_storyboard->board().count())
        m_storyboard->board().reloadThumbnail(index, out.imageFileName);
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
