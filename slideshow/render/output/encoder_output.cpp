/*
 * Turns a profile's option texts and the facts of one run into the typed description handed to the
 * encoder. buildOutputDescription fills one object step by step, and later steps overwrite earlier
 * ones, so the disc target has to be applied before the profile's codecs. A target, frame rate or
 * bit rate that does not parse ends the build with its error, while an aspect that does not parse
 * is left out.
 */
#include "slideshow/render/output/encoder_output.h"

#include "platform/media/option_parser.h"

namespace output {

QSize runFrameSize(const QString& frameSize, QSize reference, QSize screen) {
    if (!frameSize.contains(u'*'))
        return screenFit(reference, screen);
    const qsizetype star = frameSize.indexOf(u'*');
    bool okW = false;
    bool okH = false;
    const int w = frameSize.left(star).toInt(&okW);
    // At most four characters after the star are read. Each side falls back by itself: "x*480"
    // becomes 1280 x 480.
    const int h = frameSize.mid(star + 1, 4).toInt(&okH);
    return QSize(okW ? w : 1280, okH ? h : 720);
}

core::Result<media::OutputDescription> buildOutputDescription(const OutputOptions& o,
                                                              const RunOutput& run) {
    media::OutputDescription d;
    d.fileName = run.fileName;
    const bool target = !o.targetOptions.isEmpty();
    if (target) {
        // The target texts are the program's own constants, never profile text.
        const core::Status applied = media::applyOutputOptions(d, o.targetOptions.join(u' '));
        if (!applied)
            return applied.error();
    }

    bool ok = false;
    const double quality = o.vClass.toDouble(&ok);
    d.videoQuality = ok ? quality : 0.0;
    if (!o.videoCodec.isEmpty())
        d.videoCodec = o.videoCodec;
    // For the two named codecs the forced format only steers codec options and is not set as the
    // muxer. A disc target arrives with an empty forceFormat and skips this block.
    if (!o.forceFormat.isEmpty()) {
        if (o.videoCodec == u"libx264") {
            d.videoOptions[QStringLiteral("profile")] =
                o.forceFormat == u"ipod" ? QStringLiteral("baseline") : QStringLiteral("high");
            d.pixelFormat = QStringLiteral("yuv420p");
        } else if (o.videoCodec == u"libx265") {
            d.videoOptions[QStringLiteral("preset")] = QStringLiteral("veryfast");
            d.videoOptions[QStringLiteral("x265-params")] = QStringLiteral("crf=25");
        } else {
            d.format = o.forceFormat;
        }
    }
    if (!target) {
        // A lone clip keeps its own rate, whatever the profile says; it is written with three
        // decimals, so 25 is parsed as "25.000".
        if (run.singleVideoItem && run.videoFrameRate > 0) {
            const auto rate = media::parseFrameRate(QString::number(run.videoFrameRate, 'f', 3));
            if (!rate)
                return rate.error();
            d.frameRate = *rate;
        } else if (!o.frameRate.isEmpty()) {
            const auto rate = media::parseFrameRate(o.frameRate);
            if (!rate)
                return rate.error();
            d.frameRate = *rate;
        }
    }
    if (run.frameSize.isValid())
        d.videoFilters =
            QStringLiteral("scale=%1:%2").arg(run.frameSize.width()).arg(run.frameSize.height());
    if (!o.audioCodec.isEmpty())
        d.audioCodec = o.audioCodec;
    if (d.audioCodec == u"aac")
        d.audioOptions[QStringLiteral("strict")] = QStringLiteral("experimental");
    // A disc target keeps its own audio settings: the general 44100 Hz / 128 kbit/s would make
    // a DVD's sound something a player refuses.
    if (!target) {
        const auto bitRate = media::parseBitRate(o.audioBitrate + u'k');
        if (!bitRate)
            return bitRate.error();
        d.audioBitRate = *bitRate;
        d.channels = o.audioChannels.toInt();
        d.sampleRate = o.audioSampleRate.toInt();
    }
    if (run.hasMusic && run.mode != 5 && run.timeLengthUs > 0)
        d.durationUs = run.timeLengthUs;
    // QSize::isValid() accepts a height of 0, so the second test prevents a division by zero. 1280
    // x 720 gives 1.7778 and the text "16:9".
    if (run.frameSize.isValid() && run.frameSize.height() > 0) {
        const auto aspect = media::parseAspect(
            aspectRatioText(0, double(run.frameSize.width()) / double(run.frameSize.height())));
        if (aspect)
            d.aspect = *aspect;
    }
    // Reads the codec from the description, not from the options, so one set by the disc target
    // counts too.
    if (d.videoCodec == u"libx264" || d.videoCodec == u"mpeg4")
        d.threads = run.processorCount;
    if (d.videoCodec == u"libx264") {
        const char* crf = o.vClass == u"0"   ? "23"
                          : o.vClass == u"3" ? "25"
                          : o.vClass == u"5" ? "28"
                                             : "40";
        d.videoOptions[QStringLiteral("crf")] = QString::fromLatin1(crf);
    }
    return d;
}

} // namespace output
