// createEncoder() and the codec name helpers.

#include "platform/media/encoder_job.h"

namespace media {

using detail::FfmpegEncoder;

std::unique_ptr<Encoder> createEncoder(std::shared_ptr<InputResolver> resolver, QObject* parent) {
    // The initialiser of a local static runs once, at the first call, so both types are known to
    // Qt's meta-type system before an encoder can send them through a queued connection.
    static const int registered = [] {
        qRegisterMetaType<media::Progress>();
        qRegisterMetaType<media::FinishInfo>();
        return 0;
    }();
    (void)registered;
    // Called for its side effect: the log callback is in FFmpeg before this encoder is
    // constructed.
    Logger::instance();
    return std::make_unique<FfmpegEncoder>(std::move(resolver), parent);
}

QString mapEncoderName(const QString& name) {
    const QString lower = name.toLower();
    // The comparison ignores case, while a name outside this list is returned with its case kept.
    if (lower == QLatin1String("libfaac") || lower == QLatin1String("libfaad") ||
        lower == QLatin1String("libvo_aacenc") || lower == QLatin1String("libfdk_aac"))
        return QStringLiteral("aac");
    return name;
}

bool encoderExists(const QString& name) {
    const QByteArray n = mapEncoderName(name).toUtf8();
    return avcodec_find_encoder_by_name(n.constData()) != nullptr;
}

} // namespace media
