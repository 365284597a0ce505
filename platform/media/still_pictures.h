#pragma once
// Still pictures in the two formats Qt does not write: GIF (libavcodec's gif encoder after a
// palette that libavfilter computes from the picture itself) and HD Photo (libjxr, lossless,
// with its reader for the files it wrote). Pictures are written opaque.
//
// Any thread; each call is independent.

#include "platform/core/result.h"

#include <QImage>
#include <QString>

namespace media {

// Writes picture as a one-frame GIF of at most 256 colours chosen for it. Fails on a null
// picture or when the file cannot be written, naming the cause.
core::Status writeGifPicture(const QImage& picture, const QString& path);

// Writes picture as an HD Photo file (".hdp"), lossless 8-bit BGR.
core::Status writeHdPhoto(const QImage& picture, const QString& path);
// Reads an HD Photo file (its 8-bit BGR form) as Format_RGB888.
core::Result<QImage> readHdPhoto(const QString& path);

} // namespace media
