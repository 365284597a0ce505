/*
 * Derives the upright size, the decode settings and the EXIF number from the transformation the
 * reader reports; no pixels are decoded here, so prepareUpright has to come before the read.
 */
#include "slideshow/storyboard/upright_reader.h"

namespace storyboard {

namespace {

bool turnsQuarter(const QImageReader& reader) {
    // This bit is also set in Rotate270 and in both mirrored quarter turns, so one test covers all
    // four cases that swap width and height.
    return reader.transformation().testFlag(QImageIOHandler::TransformationRotate90);
}

} // namespace

QSize uprightSize(QImageReader& reader) {
    const QSize stored = reader.size();
    return stored.isValid() && turnsQuarter(reader) ? stored.transposed() : stored;
}

void prepareUpright(QImageReader& reader, QSize uprightScaled) {
    reader.setAutoTransform(true);
    // Stored 4000 x 3000 with a quarter turn, asked for 150 x 200: the decoder is given 200 x 150.
    if (!uprightScaled.isValid() || uprightScaled == uprightSize(reader))
        return;
    // The decoder scales in the stored orientation and turns afterwards.
    reader.setScaledSize(turnsQuarter(reader) ? uprightScaled.transposed() : uprightScaled);
}

int exifOrientation(QImageReader& reader) {
    using T = QImageIOHandler;
    // Compares whole flag combinations, since Rotate180 is Mirror and Flip together.
    switch (int(reader.transformation())) {
    case T::TransformationMirror:
        return 2;
    case T::TransformationRotate180:
        return 3;
    case T::TransformationFlip:
        return 4;
    case T::TransformationFlipAndRotate90:
        return 5;
    case T::TransformationRotate90:
        return 6;
    case T::TransformationMirrorAndRotate90:
        return 7;
    case T::TransformationRotate270:
        return 8;
    default:
        return 1;
    }
}

} // namespace storyboard
