/*
 * Turns one picture item into the file that rendering loads, and prepares the show-wide
 * background, edge and header or trailer pictures. For an item, control runs from
 * loadSlideSource() through decorateSlide() to bakeSlidePicture(), and showPreviewPic() chains the
 * three. The edited flag set while decorating decides whether a JPEG is written or the original
 * file name is handed back. Problems are gathered in lists and passed up with the result, so a
 * failed border or caption does not stop the later steps.
 */
#include "slideshow/render/slide/slide_picture.h"

#include "slideshow/decoration/decoration_string.h"
#include "slideshow/render/slide/added_pictures.h"
#include "slideshow/render/slide/captions.h"
#include "slideshow/render/slide/picture_loader.h"
#include "slideshow/render/slide/picture_ops.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>
#include <QPainter>
#include <QSaveFile>

#include <algorithm>

namespace slide {

namespace {

// Opaque black of the given size. Negative sides, as in an invalid QSize of (-1, -1), count as 0,
// and a null bitmap is returned unfilled.
draw::Bitmap black(QSize size) {
    draw::Bitmap b(std::max(0, size.width()), std::max(0, size.height()));
    if (!b.isNull())
        b.fill(0xFF000000u);
    return b;
}

void stretchOver(draw::Bitmap& target, const QImage& picture, bool keepTransparency) {
    // QPainter cannot paint on a null image, so an empty target is left as it is.
    if (target.isNull())
        return;
    QPainter p(&target.image());
    if (keepTransparency)
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    p.setRenderHint(QPainter::Antialiasing, true);
    // The whole picture is mapped onto the whole target, each axis scaled by itself: 400 x 300
    // over 800 x 300 doubles the width only.
    p.drawImage(QRectF(0, 0, target.width(), target.height()), picture,
                QRectF(0, 0, picture.width(), picture.height()));
}

void append(DrawProblems& to, const DrawProblems& from) {
    to.insert(to.end(), from.begin(), from.end());
}

} // namespace

// The crop happens here, during loading. The turn is only passed along as an option;
// decorateSlide() does its own turn from the same field.
core::Result<draw::Bitmap> loadSlideSource(const SlideDecoration& item) {
    LoadOptions o;
    o.crop = item.cutImageMode >= 0;
    o.cropRotateMode = item.cutRotateMode;
    o.cropRect = item.cut;
    o.rotated = item.rotate;
    return getBitmap(item.originalImageFileName, o);
}

DecoratedPicture decorateSlide(const draw::Bitmap& source, const SlideDecoration& item,
                               QSize frame) {
    DecoratedPicture out;
    out.picture.assign(source);
    // The source arrives already cropped, so the crop only has to be recorded here: without the
    // flag the bake would be skipped and the uncropped original shown. A video's crop does not
    // count.
    out.edited = item.cutImageMode >= 0 && !item.isVideo;
    switch (item.rotate) {
    case 90:
        out.picture = rotateBitmap90(out.picture);
        out.edited = true;
        break;
    case 180:
        out.picture = rotateBitmap180(out.picture);
        out.edited = true;
        break;
    case 270:
        out.picture = rotateBitmap270(out.picture);
        out.edited = true;
        break;
    default:
        break;
    }
    if (item.imageEffect != 0) {
        out.picture = applyImageFilter(out.picture, item.imageEffect);
        out.edited = true;
    }
    // The mirror must follow the turn, because the two do not commute: mirroring first and then
    // turning by 90 gives the same picture as turning by 270 and then mirroring.
    if (item.flipHorizontal) {
        out.picture = mirrorBitmap(out.picture);
        out.edited = true;
    }
    if (item.flipVertical) {
        out.picture = flipBitmap(out.picture);
        out.edited = true;
    }
    // The border goes on before the added pictures and captions, so these lie over it, and after
    // the turn and flips, so it is not turned itself. The picture counts as edited even when the
    // border reports a problem.
    if (!item.addEdgeImage.isEmpty()) {
        if (const auto problem = drawEdgeImage(out.picture, item.addEdgeImage))
            out.problems.push_back(*problem);
        out.edited = true;
    }
    // The hasAddImage flag alone decides here; the addImages string is not examined first, unlike
    // the captions below.
    if (item.hasAddImage) {
        append(out.problems, drawAddImages(out.picture, item.addImages).problems);
        out.edited = true;
    }
    if (decoration::hasEnabledEntry(item.addTexts)) {
        CaptionContext ctx;
        ctx.frame = frame;
        append(out.problems, drawAddTexts(out.picture, item.addTexts, ctx).problems);
        out.edited = true;
    }
    return out;
}

core::Status writeJpegAtomically(const draw::Bitmap& bitmap, const QString& path, int quality) {
    // Checked before the file is opened, so an empty picture cannot disturb an existing target.
    if (bitmap.isNull() || bitmap.width() <= 0 || bitmap.height() <= 0)
        return core::fail(QStringLiteral("the picture is empty"));
    // QSaveFile collects the data in a temporary file and replaces the target only in commit();
    // every return before that leaves the old file in place.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return core::fail(file.errorString());
    QImageWriter writer(&file, "jpeg");
    writer.setQuality(quality);
    // JPEG holds no alpha: the picture goes out as shown over black.
    if (!writer.write(bitmap.image().convertToFormat(QImage::Format_RGB32))) {
        file.cancelWriting();
        return core::fail(writer.errorString());
    }
    if (!file.commit())
        return core::fail(file.errorString());
    return {};
}

QString bakedFileName(const QString& tempFolder, const QString& id) {
    // The same id gives the same name on every call, which is how bakeSlidePicture() finds an
    // item's older file again. An id such as "a/b" fails the test because of the slash and becomes
    // "item-" followed by 40 hex digits.
    const bool plain =
        !id.isEmpty() && id.size() <= 100 && std::all_of(id.begin(), id.end(), [](QChar c) {
            return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') ||
                   (c >= u'0' && c <= u'9') || c == u'_' || c == u'-';
        });
    const QString name =
        plain ? id
              : QStringLiteral("item-") +
                    QString::fromLatin1(
                        QCryptographicHash::hash(id.toUtf8(), QCryptographicHash::Sha1).toHex());
    return QDir(tempFolder).filePath(name + QStringLiteral(".jpg"));
}

BakeOutcome bakeSlidePicture(const DecoratedPicture& decorated, const SlideDecoration& item,
                             const QString& tempFolder) {
    BakeOutcome out;
    out.problems = decorated.problems;
    out.imageSize = QSize(decorated.picture.width(), decorated.picture.height());
    // The problem is recorded but the function goes on. An edited empty picture is then refused by
    // writeJpegAtomically() and gets a WriteFailed entry as well.
    if (decorated.picture.isNull() || decorated.picture.width() * decorated.picture.height() == 0)
        out.problems.push_back({ProblemKind::ZeroSize, item.text, QString()});
    const QString baked = bakedFileName(tempFolder, item.id);
    // The original file is the answer until a bake has succeeded; only the last lines replace it.
    out.imageFileName = item.originalImageFileName;
    if (!decorated.edited) {
        // Usually there is no such file and the removal does nothing, so its result is ignored.
        QFile::remove(baked);
        return out;
    }
    QDir().mkpath(tempFolder);
    const core::Status written = writeJpegAtomically(decorated.picture, baked);
    if (!written) {
        // The item keeps drawing its own file; an older baked picture no longer matches.
        QFile::remove(baked);
        out.problems.push_back({ProblemKind::WriteFailed, baked, written.errorText()});
        return out;
    }
    out.imageFileName = baked;
    out.baked = true;
    return out;
}

BakeOutcome showPreviewPic(const SlideDecoration& item, const QString& tempFolder,
                           const draw::Bitmap* source, QSize frame) {
    draw::Bitmap loaded;
    DrawProblems loadProblems;
    // A given source skips loadSlideSource() and with it the crop, so the caller must pass a
    // picture that is already cropped. decorateSlide() still marks it as edited when the item has
    // a crop.
    if (source) {
        loaded = *source;
    } else {
        auto result = loadSlideSource(item);
        if (result) {
            loaded = std::move(result.value());
        } else {
            // The loader's error code separates a file that is not there from one that cannot be
            // read; the latter also covers any other code.
            loadProblems.push_back({result.error().code == kErrorMissingFile
                                        ? ProblemKind::MissingFile
                                        : ProblemKind::UnreadableFile,
                                    item.originalImageFileName, result.errorText()});
            BakeOutcome out;
            out.imageFileName = item.originalImageFileName;
            // The size of the black picture shown in its place, never (-1, -1).
            out.imageSize = item.imageSize.isValid() && !item.imageSize.isEmpty() ? item.imageSize
                            : frame.isValid()                                     ? frame
                                                                                  : QSize(0, 0);
            out.problems = loadProblems;
            return out;
        }
    }
    // Without a frame size the captions are kept on the picture as loaded, before its turn.
    if (frame.isEmpty())
        frame = QSize(loaded.width(), loaded.height());
    const DecoratedPicture decorated = decorateSlide(loaded, item, frame);
    return bakeSlidePicture(decorated, item, tempFolder);
}

// Transparent parts of the picture come out black, since it is drawn over an opaque black bitmap.
core::Result<draw::Bitmap> loadBGImage(const QString& fileName, QSize size) {
    auto picture = readPicture(fileName);
    if (!picture)
        return picture.error();
    draw::Bitmap out = black(size);
    stretchOver(out, picture.value(), false);
    return out;
}

core::Result<draw::Bitmap> loadEdgeImage(const QString& fileName, QSize size) {
    auto picture = readPicture(fileName);
    if (!picture)
        return picture.error();
    // No black fill here, unlike loadBGImage(): the see-through parts of an edge picture must stay
    // transparent for what lies beneath.
    draw::Bitmap out(std::max(0, size.width()), std::max(0, size.height()));
    stretchOver(out, picture.value(), true);
    return out;
}

HeaderTrailerPicture loadHeaderTrailerImage(const QString& fileName, QSize size,
                                            const QString& images, const QString& texts,
                                            const QString& edgeImage, bool showText) {
    HeaderTrailerPicture out;
    auto picture = readPicture(fileName);
    // Set before the error check, so that the caller gets a picture of the requested size on
    // failure too.
    out.picture = black(size);
    if (!picture) {
        out.problems.push_back({picture.error().code == kErrorMissingFile
                                    ? ProblemKind::MissingFile
                                    : ProblemKind::UnreadableFile,
                                fileName, picture.errorText()});
        return out;
    }
    stretchOver(out.picture, picture.value(), false);
    if (images.contains(QLatin1String("|%|1")))
        append(out.problems, drawAddImages(out.picture, images).problems);
    if (showText && texts.contains(QLatin1String("|%|1"))) {
        CaptionContext ctx;
        // Captions are laid out against the requested size, which is also the size of the picture
        // they are drawn on.
        ctx.frame = size;
        append(out.problems, drawAddTexts(out.picture, texts, ctx).problems);
    }
    // A border file that does not exist is skipped without a problem entry.
    if (!edgeImage.isEmpty() && QFileInfo::exists(edgeImage)) {
        if (const auto problem = drawEdgeImage(out.picture, edgeImage))
            out.problems.push_back(*problem);
    }
    return out;
}

} // namespace slide
