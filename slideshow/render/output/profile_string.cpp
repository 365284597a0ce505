/*
 * Splits profile strings into fields, writes them back, and decides whether the fields may reach
 * the encoder. Parsing is lenient and leaves missing parts empty; validateProfile is the strict
 * step, and it compares codecs only after mapping them to encoder names. The known lists bound
 * what is accepted, and the EngineSupport callbacks can narrow that further.
 */
#include "slideshow/render/output/profile_string.h"

#include "platform/media/encoder.h"

#include <QRegularExpression>

namespace output {

namespace {

const QString kPlus = QStringLiteral("+");
const QString kBars = QStringLiteral("||");
const QChar kAmp = u'&';
const QChar kAt = u'@';

// Takes the text before sep off the front of rest; without sep the whole rest is taken.
QString takeUntil(QString& rest, QStringView sep) {
    // Consumes rest from the left, so the order of calls in parseProfile is the order of the
    // fields. When a separator is missing, this field takes everything left and the later ones
    // come out empty.
    const qsizetype at = rest.indexOf(sep);
    if (at < 0) {
        QString all = rest;
        rest.clear();
        return all;
    }
    QString head = rest.left(at);
    rest.remove(0, at + sep.size());
    return head;
}

QStringList splitEntries(const QString& list) {
    // Splitting an empty string would give one empty entry, whereas callers expect an empty list
    // to mean that there are no choices.
    if (list.isEmpty())
        return {};
    return list.split(u'|');
}

bool hasControlCharacter(const QString& text) {
    for (QChar c : text) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            return true;
    }
    return false;
}

bool hasSeparator(const QString& value) {
    return value.contains(kAmp) || value.contains(kAt) || value.contains(u'+');
}

} // namespace

ProfileFields parseProfile(const QString& profile) {
    ProfileFields f;
    // The choices are cut off first because they hold "&" and "|" themselves; an empty choice
    // entry would even look like the "||" after a caption. Example:
    // "A||mp4&m4v@640*480&h264&25&aac+" gives caption A, format mp4, extension m4v, size 640*480,
    // video h264, rate 25 and audio aac.
    const qsizetype plus = profile.indexOf(kPlus);
    if (plus < 0)
        return f;
    f.choicesText = profile.mid(plus + 1);
    QString rest = profile.left(plus);
    const qsizetype bars = rest.indexOf(kBars);
    if (bars >= 0) {
        f.caption = rest.left(bars);
        rest.remove(0, bars + kBars.size());
    }
    f.format = takeUntil(rest, u"&");
    f.extension = takeUntil(rest, u"@");
    f.frameSize = takeUntil(rest, u"&");
    f.videoCodec = takeUntil(rest, u"&");
    f.frameRate = takeUntil(rest, u"&");
    const qsizetype amp = rest.indexOf(kAmp);
    if (amp >= 0) {
        f.audioCodec = rest.left(amp);
        f.qualityClass = rest.mid(amp + 1);
        // Set even when nothing follows the "&", so that writeProfile can tell an empty quality
        // class from an absent one and reproduce the text.
        f.hasQualityClass = true;
    } else {
        f.audioCodec = rest;
    }
    return f;
}

QString writeProfile(const ProfileFields& f) {
    // The "||" is written even for an empty caption, so a profile that was parsed without one
    // gains it here.
    QString s = f.caption + kBars + f.format + kAmp + f.extension + kAt + f.frameSize + kAmp +
                f.videoCodec + kAmp + f.frameRate + kAmp + f.audioCodec;
    if (f.hasQualityClass)
        s += kAmp + f.qualityClass;
    return s + kPlus + f.choicesText;
}

ProfileChoices parseChoices(const QString& choicesText) {
    const QStringList parts = choicesText.split(kAmp);
    ProfileChoices c;
    QStringList* lists[] = {&c.frameSizes, &c.videoCodecs, &c.frameRates, &c.audioCodecs};
    // Parts beyond the fourth are ignored, and lists without a part stay empty.
    for (int i = 0; i < 4 && i < parts.size(); ++i)
        *lists[i] = splitEntries(parts[i]);
    return c;
}

QString profileTitle(const QString& profile) {
    const qsizetype bars = profile.indexOf(kBars);
    return bars < 0 ? profile : profile.left(bars);
}

QString profileFrameSizeText(const QString& profile) {
    const qsizetype at = profile.indexOf(kAt);
    if (at < 0)
        return {};
    // The search starts after the "@", which skips the "&" between format and extension.
    const qsizetype amp = profile.indexOf(kAmp, at + 1);
    return amp < 0 ? profile.mid(at + 1) : profile.mid(at + 1, amp - at - 1);
}

// A profile without "+" has no extension field, so the result is then just ".".
QString outputFileExt(const QString& profile) {
    // Read through the field parser rather than by the first "&" of the whole text, so that a
    // caption can never leak into the file name.
    return QStringLiteral(".") + parseProfile(profile).extension;
}

QSize readFrameSize(const QString& text, int heightChars) {
    const qsizetype star = text.indexOf(u'*');
    if (star < 0)
        return {};
    bool okW = false;
    bool okH = false;
    const int w = text.left(star).trimmed().toInt(&okW);
    // Only heightChars characters are read, and whatever follows them is dropped: with 4,
    // "720*57600" gives a height of 5760. Range and evenness are not looked at here;
    // validateProfile does that for profiles.
    const int h = text.mid(star + 1, heightChars).trimmed().toInt(&okH);
    if (!okW || !okH)
        return {};
    return QSize(w, h);
}

QString mapVideoCodec(const QString& codec) {
    const QString c = codec.toLower();
    if (c == u"xvid")
        return QStringLiteral("libxvid");
    if (c == u"h264")
        return QStringLiteral("libx264");
    if (c == u"h265")
        return QStringLiteral("libx265");
    // Other names pass through in lower case, so "MPEG4" becomes "mpeg4" and an unknown name is
    // left for validateProfile to refuse.
    return c;
}

QString mapAudioCodec(const QString& codec) {
    const QString c = codec.toLower();
    if (c == u"mp3")
        return QStringLiteral("libmp3lame");
    if (c == u"amr_nb")
        return QStringLiteral("libopencore_amrnb");
    return c;
}

const QStringList& knownFormats() {
    static const QStringList list{"mp4",    "ipod", "mov",      "3gp",  "3g2",  "flv", "swf",
                                  "avi",    "asf",  "matroska", "webm", "mpeg", "vob", "dvd",
                                  "mpegts", "pvcd", "nvcd",     "svcd", "pdvd", "ndvd"};
    return list;
}

const QStringList& knownVideoEncoders() {
    static const QStringList list{"mpeg4",      "libx264",    "libx265", "libxvid",
                                  "mpeg1video", "mpeg2video", "h263",    "h263p",
                                  "flv",        "wmv1",       "wmv2",    "msmpeg4v2",
                                  "msmpeg4",    "mjpeg",      "libvpx",  "libvpx-vp9"};
    return list;
}

const QStringList& knownAudioEncoders() {
    static const QStringList list{
        "aac",   "libmp3lame",        "mp2",       "ac3",       "wmav1",
        "wmav2", "libopencore_amrnb", "pcm_s16le", "libvorbis", "libopus"};
    return list;
}

const QStringList& knownFrameRates() {
    // Rates are compared as text, not as numbers: "30" is accepted, "30.0" is not.
    static const QStringList list{"10", "15", "20", "23.976", "24", "25", "29.97", "30"};
    return list;
}

const QStringList& knownQualityClasses() {
    static const QStringList list{"0", "3", "5", "8"};
    return list;
}

EngineSupport knownSupport() {
    // One callback answers for video and audio encoders alike, so validateProfile also checks the
    // list of the matching kind; otherwise an audio encoder would pass as a video codec.
    return {[](const QString& e) {
                return knownVideoEncoders().contains(e) || knownAudioEncoders().contains(e);
            },
            [](const QString& m) { return knownFormats().contains(m); }};
}

EngineSupport engineSupport() {
    // The list is consulted first, so the engine is asked only about names that are on it.
    return {[](const QString& e) {
                return (knownVideoEncoders().contains(e) || knownAudioEncoders().contains(e)) &&
                       media::encoderExists(e);
            },
            // The engine names no muxers; every format of the known list is built into the
            // FFmpeg libraries of the supported systems.
            [](const QString& m) { return knownFormats().contains(m); }};
}

// Fields are checked one after another and the first refusal is returned, so the error names one
// field even when several are bad.
core::Status validateProfile(const ProfileFields& f, const EngineSupport& support) {
    auto refuse = [](const char* field, const QString& value) {
        return core::Status(core::fail(
            QStringLiteral("profile field %1 refused: \"%2\"").arg(QLatin1String(field), value)));
    };
    // Checking the rewritten text covers every field at once, the choices included. It has to come
    // before the patterns below, because "$" also matches in front of a final line break. The
    // message leaves out the offending text.
    const QString all = writeProfile(f);
    if (hasControlCharacter(all))
        return refuse("text", QStringLiteral("control character"));
    // These characters separate fields: a "+" in the caption would end the profile early for
    // parseProfile, and an "@" would mislead profileFrameSizeText, which takes the first one.
    if (f.caption.contains(kBars) || hasSeparator(f.caption))
        return refuse("caption", f.caption);

    const QString format = f.format.toLower();
    // Calling an empty std::function throws, so a missing callback is tested first and counts as a
    // refusal.
    if (format.isEmpty() || !support.hasMuxer || !support.hasMuxer(format))
        return refuse("format", f.format);

    static const QRegularExpression extension(QStringLiteral("^[A-Za-z0-9]{1,8}$"));
    if (!extension.match(f.extension).hasMatch())
        return refuse("extension", f.extension);

    // The "*" alone decides between a fixed and a fitted size, so "640*" is refused as a malformed
    // size and not taken as a fitted one.
    if (f.frameSize.contains(u'*')) {
        static const QRegularExpression size(QStringLiteral("^([0-9]{1,4})\\*([0-9]{1,4})$"));
        const auto m = size.match(f.frameSize);
        if (!m.hasMatch())
            return refuse("frame size", f.frameSize);
        // At most four digits were matched, so the conversion cannot overflow. Example: 1280*720
        // passes, 1279*720 fails for its odd width, and 9000*720 fails for exceeding
        // kMaxFrameSide.
        const int w = m.captured(1).toInt();
        const int h = m.captured(2).toInt();
        if (w < kMinFrameSide || h < kMinFrameSide || w > kMaxFrameSide || h > kMaxFrameSide ||
            (w % 2) != 0 || (h % 2) != 0)
            return refuse("frame size", f.frameSize);
    } else {
        // The empty text matches too and asks for the fitted size.
        static const QRegularExpression fitted(QStringLiteral("^[A-Za-z0-9]{0,16}$"));
        if (!fitted.match(f.frameSize).hasMatch())
            return refuse("frame size", f.frameSize);
    }

    const QString video = mapVideoCodec(f.videoCodec);
    // A missing hasEncoder is refused here, which is why the audio check below can call it without
    // testing it again.
    if (!knownVideoEncoders().contains(video) || !support.hasEncoder || !support.hasEncoder(video))
        return refuse("video codec", f.videoCodec);
    if (!knownFrameRates().contains(f.frameRate))
        return refuse("frame rate", f.frameRate);
    const QString audio = mapAudioCodec(f.audioCodec);
    if (!knownAudioEncoders().contains(audio) || !support.hasEncoder(audio))
        return refuse("audio codec", f.audioCodec);
    if (f.hasQualityClass && !f.qualityClass.isEmpty() &&
        !knownQualityClasses().contains(f.qualityClass))
        return refuse("quality class", f.qualityClass);
    return {};
}

core::Status validateProfile(const QString& profile, const EngineSupport& support) {
    // Without "+" all fields parse as empty and the format would be blamed; this test gives the
    // real reason.
    if (!profile.contains(kPlus))
        return core::fail(QStringLiteral("profile refused: no \"+\""));
    return validateProfile(parseProfile(profile), support);
}

} // namespace output
