/*
 * Turns one FramePlan into a finished picture: compose() lays down the background, lets drawPart()
 * or drawSlide() add the content, and puts the edge on last. Slide pictures are read and laid out
 * by loadSlidePicture() and reach drawing through the provider, so drawing itself reads only the
 * background video and the header and trailer sources, each opened at its first use. drawSlide()
 * works in pictures of the layout's size, which placeSlide() then sets into the template slot or
 * straight onto the canvas. Frames have to be composed in rising order, because the videos only
 * move forward and the first transition starts from the header frame kept by drawPart().
 */
#include "slideshow/render/job/frame_composer.h"

#include "platform/draw/random.h"
#include "platform/media/decoder.h"
#include "slideshow/render/slide/draw_problem.h"
#include "slideshow/render/slide/picture_loader.h"
#include "slideshow/render/slide/video_background.h"
#include "slideshow/render/transitions/drawing.h"
#include "slideshow/storyboard/upright_reader.h"

#include <QFileInfo>
#include <QImageReader>
#include <QPainter>

#include <cmath>

namespace job {

namespace {

// Lays a premultiplied picture over opaque black in place: the colour channels already are
// the result, only the alpha becomes opaque.
// The size is read once: QImage's accessors are calls the compiler cannot hoist out of the
// loop, and per pixel they cost more than the work itself.
void makeOpaque(draw::Bitmap& bmp) {
    const int width = bmp.width();
    const int height = bmp.height();
    for (int y = 0; y < height; ++y) {
        uint32_t* row = bmp.row(y);
        for (int x = 0; x < width; ++x)
            row[x] |= 0xff000000u;
    }
}

// Reads a slide's picture no larger than its movement needs: the decoder scales while it
// decodes (JPEG decodes at a fraction of the size directly), so a 4000 x 3000 photo for a
// 1080p frame never exists at full size in memory. Transparent parts come out black, as the
// picture loader makes them.
core::Result<draw::Bitmap> readForLayout(const QString& fileName, bool moving,
                                         const slide::FrameLayout& layout) {
    if (!QFileInfo::exists(fileName))
        return core::fail(QFileInfo(fileName).fileName(), slide::kErrorMissingFile);
    QImageReader reader(fileName);
    const QSize size = storyboard::uprightSize(reader);
    if (!size.isValid() || size.isEmpty())
        return slide::getBitmap(fileName, {}); // let the loader judge formats without a size
    // From here on sizes are worked out from the reduced size, not the file's own, so the result
    // never exceeds what reductionFor() allows.
    const slide::Reduction red = slide::reductionFor(size.width(), size.height());
    const QSize reduced(red.width, red.height);
    // The share of the picture a frame shows at the closest point of the movement.
    const double share = moving ? 0.9 : 1.0;
    // need is the scale from the reduced picture to the pixels the frame can show; 1.0 keeps the
    // reduced size and also stands when a rectangle comes out empty.
    double need = 1.0;
    if (layout.fill) {
        // The larger of the two ratios wins so that neither axis falls short. For a 1920 x 1080
        // frame, a 4000 x 2250 crop and a moving slide, need is 1920 / (0.9 * 4000) = 0.533.
        const QRectF crop = slide::fillCrop(reduced, layout.frame);
        if (crop.width() > 0 && crop.height() > 0)
            need = std::max(layout.frame.width() / (share * crop.width()),
                            layout.frame.height() / (share * crop.height()));
    } else {
        const QRectF fitted = slide::fittedRect(reduced, layout.frame, layout.stretchSmall);
        if (reduced.width() > 0)
            need = fitted.width() / (share * reduced.width());
    }
    QSize target = reduced;
    // Savings under about 5 percent are not taken, and a need above 1 never enlarges the picture
    // here. Both sides round up to even numbers: 4000 * 0.533 / 2 = 1066.7 becomes 1067, so the
    // width is 2134.
    if (need < 0.95) {
        target = QSize(int(std::ceil(reduced.width() * need / 2.0)) * 2,
                       int(std::ceil(reduced.height() * need / 2.0)) * 2);
        // Rounding up can pass the reduced size: a width of 11 with need 0.94 gives 12, which is
        // cut back to 11.
        target = target.boundedTo(reduced);
    }
    storyboard::prepareUpright(reader, target);
    QImage picture = reader.read();
    if (picture.isNull())
        return core::fail(QFileInfo(fileName).fileName(), slide::kErrorUnreadableFile);
    // The reader may return another size than the one asked for; the exact target is enforced
    // here.
    if (picture.size() != target)
        picture = picture.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // Painting over black settles the transparency now, so the later drawing steps get an opaque
    // picture.
    if (picture.hasAlphaChannel()) {
        QImage opaque(picture.size(), QImage::Format_ARGB32_Premultiplied);
        opaque.fill(Qt::black);
        QPainter p(&opaque);
        p.drawImage(0, 0, picture);
        p.end();
        picture = std::move(opaque);
    } else {
        // Converted in place (the decoder's picture is opaque and not shared), so the
        // bitmap does not make a second copy of it.
        picture = std::move(picture).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    }
    return draw::Bitmap(picture);
}

} // namespace

// Never returns null: a read failure comes back as a picture whose failed flag keeps its initial
// true, with the text for the user. That lets drawPicture() pick a fallback and lets the caller
// tell a vanished file from an unreadable one.
SlidePicturePtr loadSlidePicture(const SlideEntry& entry, const slide::FrameLayout& layout) {
    auto pic = std::make_shared<SlidePicture>();
    // This range decides whether prepared or still is filled, and must match the cases of the
    // switch in drawPicture(); a mode handled in only one of the two would draw from an empty
    // member.
    const bool moving = entry.pushPullLen >= 1 && entry.pushPullLen <= 3;
    auto bitmap = readForLayout(entry.fileName, moving, layout);
    if (!bitmap) {
        pic->errorText = bitmap.errorText();
        pic->vanished = bitmap.error().code == slide::kErrorMissingFile;
        return pic;
    }
    pic->failed = false;
    if (moving) {
        pic->prepared = slide::prepareSlide(*bitmap, layout);
    } else {
        // The still picture takes the layout's size, because drawPicture() assigns it to its
        // target without any scaling.
        pic->still = draw::Bitmap(layout.frame.width(), layout.frame.height());
        slide::drawImageToBitmap(pic->still, bitmap->image(), layout.fill, layout.stretchSmall);
    }
    return pic;
}

// The decoder runs one frame ahead: current is the frame on show, next the decoded one whose time
// has not come yet. Once ended is set the decoder is closed and must not be asked again.
struct PartVideo::Impl {
    media::Decoder decoder;
    QImage current;
    std::optional<media::VideoFrame> next;
    bool ended = false;
    int64_t firstUs = -1;
};

PartVideo::PartVideo() : d(std::make_unique<Impl>()) {}
PartVideo::~PartVideo() = default;

// A file that opens but has no video stream, such as a sound file, counts as a failure too.
bool PartVideo::open(const QString& file) {
    return d->decoder.open(file).ok() && d->decoder.firstVideoStream() >= 0;
}

// Moves forward until the waiting frame lies after timeUs. With stamps 0, 40000 and 80000 and
// timeUs 50000, the first two pass through current, the third stays in next, and the 40000 frame
// is returned. The result is null only when no picture has been decoded.
QImage PartVideo::frameAt(int64_t timeUs) {
    for (;;) {
        if (!d->next && !d->ended) {
            auto f = d->decoder.nextVideoFrame();
            if (!f) {
                d->ended = true;
                d->decoder.close();
            } else {
                if (d->firstUs < 0)
                    d->firstUs = f->timeUs;
                d->next = std::move(f.value());
            }
        }
        if (!d->next)
            break;
        // Time stamps of the source counted from its first frame.
        if (d->next->timeUs - d->firstUs > timeUs && !d->current.isNull())
            break;
        d->current = d->next->image;
        d->next.reset();
    }
    return d->current;
}

// The schedule is kept by reference and must outlive the composer. The random generator starts
// from a fixed value, not from the clock.
FrameComposer::FrameComposer(ComposerConfig config, const FrameSchedule& schedule,
                             PictureProvider pictures)
    : m_config(std::move(config)), m_schedule(schedule), m_pictures(std::move(pictures)),
      m_random(std::make_unique<draw::Random>(1)) {
    // The work pictures have the layout's size, which is the slot's size with a usable template
    // and the frame's otherwise.
    const QSize s = slideLayout().frame;
    m_in = draw::Bitmap(s.width(), s.height());
    m_out = draw::Bitmap(s.width(), s.height());
    m_mix = draw::Bitmap(s.width(), s.height());
}

FrameComposer::~FrameComposer() = default;

// Pictures given by the provider must be prepared with this same layout. A slot that is set but
// not usable counts as no slot, here as well as in placeSlide() and compose().
slide::FrameLayout FrameComposer::slideLayout() const {
    slide::FrameLayout layout;
    layout.frame = m_config.frame;
    layout.fill = m_config.fill;
    layout.stretchSmall = m_config.stretchSmall;
    if (m_config.slot && m_config.slot->isUsable()) {
        layout.frame = QSize(m_config.slot->width, m_config.slot->height);
        layout.fill = true;
    }
    return layout;
}

void FrameComposer::drawPicture(int slideIndex, int position, int total, draw::Bitmap& out,
                                int fallbackSlide) {
    // A negative index means no slide; without a fallback it ends in the black fill below, before
    // the slide list is indexed.
    SlidePicturePtr pic = slideIndex >= 0 ? m_pictures(slideIndex) : nullptr;
    if ((!pic || pic->failed) && fallbackSlide >= 0) {
        // A picture that vanished or cannot be decoded shows the one before it.
        pic = m_pictures(fallbackSlide);
        // The index has to follow the picture: the movement mode read below must belong to the
        // slide whose prepared or still member was filled.
        slideIndex = fallbackSlide;
        position = total = 0;
    }
    if (!pic || pic->failed) {
        out.fill(0xff000000u);
        return;
    }
    const SlideEntry& entry = m_schedule.input().slides[size_t(slideIndex)];
    switch (entry.pushPullLen) {
    case 1:
    case 2:
        // Mode 2 differs from mode 1 only in the flag passed here. Mind the argument order, which
        // is not the same in the call for mode 3.
        slide::drawPanZoomFrame(out, pic->prepared, entry.pushPullLen == 2, entry.lenDirection,
                                total, position);
        break;
    case 3:
        slide::drawPanZoomFrameEx(out, pic->prepared, total, entry.lenDirection, position);
        break;
    default:
        out.assign(pic->still);
        break;
    }
}

void FrameComposer::drawSlide(const FramePlan& plan, draw::Bitmap& out) {
    // The slide before this one, for a picture that cannot be read.
    int fallback = -1;
    if (plan.occurrence > 0) {
        const auto& w = m_schedule.windows();
        // During the final fade the occurrence equals the number of windows, hence the limit. With
        // two slides shown in two rounds the windows hold 0, 1, 0, 1, so at occurrence 2 slide 0
        // falls back to slide 1. A single repeated slide gets no fallback, as it would be itself.
        const int prev = std::min<int>(plan.occurrence, int(w.size())) - 1;
        if (prev >= 0 && w[size_t(prev)].slide != plan.slide)
            fallback = w[size_t(prev)].slide;
    }
    if (!plan.inTransition) {
        if (plan.finalFade) {
            drawEndPicture(out);
            return;
        }
        drawPicture(plan.slide, plan.panPosition, plan.panTotal, out, fallback);
        return;
    }
    // Incoming picture.
    if (plan.finalFade)
        drawEndPicture(m_in);
    else
        drawPicture(plan.slide, plan.panPosition, plan.panTotal, m_in, fallback);
    // No mixing is wanted, so the outgoing picture is not drawn at all.
    if (plan.transitionNumber == kTransitionNone) {
        out.assign(m_in);
        return;
    }
    // Outgoing picture: the previous slide at its last position, the header's last frame or
    // black.
    if (plan.outgoing >= 0) {
        drawPicture(plan.outgoing, plan.outgoingPanPosition, plan.outgoingPanTotal, out, -1);
    } else if (plan.outgoingIsHeader && !m_lastHeaderFrame.isNull()) {
        // The kept header frame has the size of the whole frame, while out may have the slot's; it
        // is used only when the two agree. It exists only if this composer has already drawn the
        // header.
        draw::Bitmap header(m_lastHeaderFrame);
        if (header.width() == out.width() && header.height() == out.height())
            out.assign(header);
        else
            out.fill(0xff000000u);
    } else {
        out.fill(0xff000000u);
    }
    transitions::EffectContext ctx;
    ctx.random = m_random.get();
    ctx.pictureIndex = plan.occurrence;
    // out goes in holding the outgoing picture and comes back as the mixed one, so it must be
    // filled completely before this call.
    transitions::runTransition(plan.transitionNumber, out, m_in, plan.progress, ctx);
}

void FrameComposer::drawEndPicture(draw::Bitmap& out) {
    // Black, unless a background picture is on: it then shows through the end picture.
    out.fill(m_config.backgroundPicture.isNull() ? 0xff000000u : 0u);
    // Only a picture trailer can be faded to; with a video trailer the fade ends on the plain fill
    // above.
    if (m_config.trailer.videoFile.isEmpty() && !m_config.trailer.pictureFile.isEmpty()) {
        const QImage& pic = partPicture(false);
        if (!pic.isNull()) {
            QPainter p(&out.image());
            p.drawImage(QRect(QPoint(0, 0), out.image().size()), pic);
        }
    }
}

void FrameComposer::placeSlide(const draw::Bitmap& picture, draw::Bitmap& canvas) {
    if (m_config.slot && m_config.slot->isUsable()) {
        slide::rotateImage(canvas, picture.image(), *m_config.slot, 100);
        return;
    }
    QPainter p(&canvas.image());
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    // Blending over the canvas lets the background show wherever the work picture is transparent.
    p.drawImage(0, 0, picture.image());
}

const QImage& FrameComposer::partPicture(bool header) {
    QImage& pic = header ? m_headerPicture : m_trailerPicture;
    bool& loaded = header ? m_headerLoaded : m_trailerLoaded;
    if (!loaded) {
        // Set before the attempt, so a file that cannot be read is tried once and not again on
        // each frame; the picture then stays null, which callers test for.
        loaded = true;
        const BookendSource& entry = header ? m_config.header : m_config.trailer;
        auto read = entry.picture.isNull() ? slide::readPicture(entry.pictureFile)
                                           : core::Result<QImage>(entry.picture);
        if (read)
            pic = read->scaled(m_config.frame, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                      .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    }
    return pic;
}

void FrameComposer::drawPart(const FramePlan& plan, draw::Bitmap& canvas) {
    const bool header = plan.part == FramePart::Header;
    const BookendSource& entry = header ? m_config.header : m_config.trailer;
    if (!entry.videoFile.isEmpty()) {
        auto& video = header ? m_headerVideo : m_trailerVideo;
        bool& opened = header ? m_headerOpened : m_trailerOpened;
        if (!opened) {
            // Marked before opening for the same reason: a video that fails to open leaves the
            // pointer null and the part shows only the background.
            opened = true;
            video = std::make_unique<PartVideo>();
            if (!video->open(entry.videoFile))
                video.reset();
        }
        if (video) {
            // Frame 3 of the part at 25 frames a second asks for 120000 microseconds. The schedule
            // has limited the rate to at least 1, so the division is defined.
            const QImage frame =
                video->frameAt(plan.partFrame * 1000000 / m_schedule.input().frameRate);
            if (!frame.isNull()) {
                slide::VideoFrameLayout layout;
                layout.canvas = m_config.frame;
                layout.stretchSmall = true;
                layout.slot = m_config.slot;
                slide::composeTemplateFrame(canvas, frame, layout);
            }
        }
    } else {
        const QImage& pic = partPicture(header);
        if (!pic.isNull()) {
            QPainter p(&canvas.image());
            p.drawImage(0, 0, pic);
        }
    }
    // A deep copy, since the canvas is handed on to the caller. It is taken before compose() adds
    // the edge, so the first transition starts from the header without it.
    if (header)
        m_lastHeaderFrame = canvas.image().copy();
}

bool FrameComposer::drawBackgroundVideo(const FramePlan& plan, draw::Bitmap& canvas) {
    if (m_config.backgroundVideo.isEmpty())
        return false;
    if (!m_backgroundVideoOpened) {
        m_backgroundVideoOpened = true;
        m_backgroundVideo = std::make_unique<slide::BackgroundVideo>();
        if (!m_backgroundVideo->open(m_config.backgroundVideo, m_config.frame))
            m_backgroundVideo.reset();
    }
    if (!m_backgroundVideo)
        return false;
    const QImage& frame = m_backgroundVideo->frameAt(plan.frame);
    if (frame.isNull())
        return false;
    QPainter p(&canvas.image());
    // Source mode replaces the pixels: the canvas is new or still holds an earlier frame, and
    // neither may shine through.
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(0, 0, frame);
    return true;
}

void FrameComposer::compose(const FramePlan& plan, QImage& canvas) {
    if (canvas.size() != m_config.frame || canvas.format() != QImage::Format_ARGB32_Premultiplied)
        canvas = QImage(m_config.frame, QImage::Format_ARGB32_Premultiplied);
    draw::Bitmap frame(canvas);
    canvas = QImage(); // frame holds the only reference: no copy on write

    const bool inPart = plan.part == FramePart::Header || plan.part == FramePart::Trailer;
    // A slide over plain black without a template covers the whole frame: it is drawn into
    // the frame itself, which saves the fill and the copy of the work picture.
    const bool direct = plan.part == FramePart::Slide && m_config.backgroundPicture.isNull() &&
                        m_config.backgroundVideo.isEmpty() &&
                        !(m_config.slot && m_config.slot->isUsable()) &&
                        (m_config.background.rgb() & 0xffffffu) == 0;
    if (direct) {
        // Without a usable slot the layout's size is the frame's, so the slide can be drawn here
        // without a work picture.
        drawSlide(plan, frame);
        // The work pictures are transparent where the slide does not reach.
        makeOpaque(frame);
        if (!m_config.edge.isNull())
            slide::drawTemplateEdge(frame, m_config.edge, m_config.edgePos.x(),
                                    m_config.edgePos.y());
        canvas = std::move(frame.image());
        return;
    }
    const bool video = !inPart && drawBackgroundVideo(plan, frame);
    // Forcing the alpha keeps the frame opaque even when the chosen colour is partly transparent.
    if (!video)
        frame.fill(m_config.background.rgba() | 0xff000000u);
    if (!inPart && !video && !m_config.backgroundPicture.isNull()) {
        QPainter p(&frame.image());
        p.drawImage(0, 0, m_config.backgroundPicture);
    }
    // The edge goes on slides and on frames past the end whenever it is set, but on a header or
    // trailer only when that part asks for it.
    bool edge = !m_config.edge.isNull();
    if (inPart) {
        drawPart(plan, frame);
        edge = edge && (plan.part == FramePart::Header ? m_config.header.showEdge
                                                       : m_config.trailer.showEdge);
    } else if (plan.part == FramePart::Slide) {
        drawSlide(plan, m_out);
        placeSlide(m_out, frame);
    }
    if (edge)
        slide::drawTemplateEdge(frame, m_config.edge, m_config.edgePos.x(), m_config.edgePos.y());
    canvas = std::move(frame.image());
}

} // namespace job
