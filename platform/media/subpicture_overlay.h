#pragma once
// Private to the media layer: a DVD subpicture stream burnt into the picture. The job thread
// feeds it the stream's packets and asks it to draw on each frame; one object per input.

#include "platform/core/result.h"
#include "platform/media/av_common.h"

#include <QImage>
#include <QPoint>
#include <QVector>

#include <deque>

namespace media::detail {

class SubpictureOverlay {
public:
    // Opens the dvdsub decoder for the stream; palette holds 16 colours as 0xRRGGBB (the
    // title's), empty for the stream's own.
    core::Status open(const AVStream* stream, const QVector<quint32>& palette);
    // Decodes one packet whose time on the output time line is packetTimeUs.
    void decode(const AVPacket* packet, int64_t packetTimeUs);
    // True when a picture is shown at timeUs (output microseconds).
    bool activeAt(int64_t timeUs);
    // Draws the pictures shown at timeUs onto a BGRA frame.
    void draw(QImage& frame, int64_t timeUs) const;

private:
    struct Shown {
        QImage image; // ARGB32 premultiplied
        QPoint at;
        int64_t startUs = 0;
        int64_t endUs = 0;
    };
    CodecContextPtr m_dec;
    std::deque<Shown> m_shown;
};

} // namespace media::detail
