#pragma once
// Draws one planned frame of a render: the slides' pictures with their pan-and-zoom, the
// transition between two of them, the header and trailer, over the background, into the
// template's photo slot, with the edge picture on top.
//
// Pictures come from a SlidePictures provider (the frame source's prefetching cache); the
// composer itself keeps no state between frames except the generator of the effects that draw
// random patterns, so it is used by one thread at a time.

#include "platform/draw/bitmap.h"
#include "slideshow/render/job/frame_schedule.h"
#include "slideshow/render/slide/pan_zoom.h"
#include "slideshow/render/slide/template_slot.h"

#include <QColor>
#include <QImage>
#include <QSize>

#include <functional>
#include <memory>
#include <optional>

namespace draw {
class Random;
}
namespace slide {
class BackgroundVideo;
}

namespace job {

// One slide's picture prepared for the whole of its movement, or failed. A file that is gone
// (vanished) and one that is there but cannot be decoded both leave nothing to draw; only the
// vanished one makes the item go from the list after the run.
struct SlidePicture {
    slide::PreparedSlide prepared; // pan-and-zoom modes
    draw::Bitmap still;            // every other mode: the picture laid out once
    bool failed = true;            // nothing to draw
    bool vanished = false;         // failed because the file does not exist
    QString errorText;
};
using SlidePicturePtr = std::shared_ptr<const SlidePicture>;

// Loads and prepares a slide's picture for a layout (any thread).
SlidePicturePtr loadSlidePicture(const SlideEntry& entry, const slide::FrameLayout& layout);

// The header or trailer: a picture, or a video whose frames are chosen by time stamp.
struct BookendSource {
    // A picture header or trailer already composed (its captions, added pictures and border
    // drawn); stretched over the frame when its size differs. Takes precedence over
    // pictureFile, which is the raw picture stretched over the frame.
    QImage picture;
    QString pictureFile; // a picture header or trailer
    QString videoFile;   // a video one (takes precedence)
    bool showEdge = false;
    bool keepSound = true; // a video's sound plays in the part's window
    bool operator==(const BookendSource&) const = default;
};

struct ComposerConfig {
    QSize frame{640, 360};
    bool fill = false;         // cut pictures to the frame (always with a template)
    bool stretchSmall = false; // stretch pictures smaller than the frame
    QColor background = Qt::black;
    QImage backgroundPicture; // drawn at (0, 0) under the slides when set
    // A template's background video, stretched over the frame behind the slides (in place of
    // the colour and the picture), at half the output rate and looping.
    QString backgroundVideo;
    std::optional<slide::TemplateSlot> slot;
    draw::Bitmap edge; // template edge or album frame; drawn at edgePos when set
    QPoint edgePos;
    BookendSource header;
    BookendSource trailer;
};

// Video frames of a header or trailer by time: the frame shown at time t is the last decoded
// frame whose time stamp is at or before t, so a source of any rate keeps its speed. After the
// end the last frame holds.
class PartVideo {
public:
    PartVideo();
    ~PartVideo();
    bool open(const QString& file);
    // The frame at timeUs from the part's start; times must not go back.
    QImage frameAt(int64_t timeUs);

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

class FrameComposer {
public:
    // Gives the picture of a slide (blocking until it is prepared).
    using PictureProvider = std::function<SlidePicturePtr(int slide)>;

    FrameComposer(ComposerConfig config, const FrameSchedule& schedule, PictureProvider pictures);
    ~FrameComposer();

    // The layout the slide pictures are prepared for: the slot's size with a template.
    slide::FrameLayout slideLayout() const;

    // Draws plan into canvas (frame size, premultiplied ARGB32; every pixel is drawn).
    void compose(const FramePlan& plan, QImage& canvas);

private:
    void drawSlide(const FramePlan& plan, draw::Bitmap& out);
    void drawPicture(int slide, int position, int total, draw::Bitmap& out, int fallbackSlide);
    void placeSlide(const draw::Bitmap& picture, draw::Bitmap& canvas);
    void drawPart(const FramePlan& plan, draw::Bitmap& canvas);
    void drawEndPicture(draw::Bitmap& out);
    // Draws the background video's frame for plan over the whole canvas; false without one.
    bool drawBackgroundVideo(const FramePlan& plan, draw::Bitmap& canvas);
    const QImage& partPicture(bool header);

    ComposerConfig m_config;
    const FrameSchedule& m_schedule;
    PictureProvider m_pictures;
    std::unique_ptr<draw::Random> m_random;
    draw::Bitmap m_in, m_out, m_mix;
    std::unique_ptr<PartVideo> m_headerVideo, m_trailerVideo;
    bool m_headerOpened = false, m_trailerOpened = false;
    QImage m_headerPicture, m_trailerPicture;
    bool m_headerLoaded = false, m_trailerLoaded = false;
    QImage m_lastHeaderFrame; // the header's last frame: the first slide comes in over it
    std::unique_ptr<slide::BackgroundVideo> m_backgroundVideo;
    bool m_backgroundVideoOpened = false;
};

} // namespace job
