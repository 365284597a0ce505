/*
 * Looks a codec up by its short name in libavcodec's descriptor table, which needs no decoder to
 * be opened.
 */
#include "slideshow/storyboard/codec_names.h"

extern "C" {
#include <libavcodec/codec_desc.h>
}

namespace storyboard {

QString codecLongName(const QString& codecName) {
    const QByteArray name = codecName.toUtf8();
    const AVCodecDescriptor* desc = avcodec_descriptor_get_by_name(name.constData());
    return desc && desc->long_name ? QString::fromUtf8(desc->long_name) : QString();
}

} // namespace storyboard
