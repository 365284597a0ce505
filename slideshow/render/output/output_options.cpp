/*
 * Converts a profile string into the option texts for an encoder task and does the arithmetic for
 * frame sizes, rates and ratios. outputOptions converts without checking, and checkedOutputOptions
 * runs the validation before it. screenFit supplies the size when a profile names none, and
 * reports an unusable reference as an invalid QSize that callers must test for.
 */
#include "slideshow/render/output/output_options.h"

#include <cmath>

namespace output {

namespace {

// Drops the odd unit, so 853 becomes 852. The yuv420p format halves the colour planes in both
// directions and needs even sides.
int even(int x) {
    return x / 2 * 2;
}

int roundTrunc(double x) {
    return static_cast<int>(std::trunc(x + 0.5));
}

} // namespace

OutputOptions outputOptions(const QString& profile) {
    const ProfileFields f = parseProfile(profile);
    OutputOptions o;
    o.vClass = QStringLiteral("0");
    o.fileExt = QStringLiteral(".") + f.extension;
    o.frameSize = f.frameSize.toLower();
    o.videoCodec = mapVideoCodec(f.videoCodec);
    o.audioCodec = mapAudioCodec(f.audioCodec);
    if (f.hasQualityClass)
        o.vClass = f.qualityClass;
    // These two rates are rounded spellings of exact fractions, so they are matched as text and
    // replaced; any other rate only gets a denominator, "25" becoming "25/1".
    if (f.frameRate == u"29.97")
        o.frameRate = QStringLiteral("30000/1001");
    else if (f.frameRate == u"23.976")
        o.frameRate = QStringLiteral("24000/1001");
    else if (!f.frameRate.isEmpty())
        o.frameRate = f.frameRate + QStringLiteral("/1");

    o.audioBitrate = QStringLiteral("128");
    o.audioSampleRate = QStringLiteral("44100");
    o.audioChannels = QStringLiteral("2");
    if (o.fileExt == u".3gp") {
        o.audioChannels = QStringLiteral("1");
        o.audioSampleRate = QStringLiteral("8000");
        o.audioBitrate = QStringLiteral("12.2");
    }

    // The disc targets bring their own muxer and rates; the other formats are forced as they
    // stand. Only the exact names count (a part of a name such as "vcd" is an ordinary format).
    o.forceFormat = f.format.toLower();
    static const QStringList targets{"pvcd", "nvcd", "svcd", "pdvd", "ndvd"};
    if (targets.contains(o.forceFormat)) {
        if (o.forceFormat == u"pvcd")
            o.targetOptions = {"-target", "pal-vcd", "-r", "25"};
        else if (o.forceFormat == u"nvcd")
            o.targetOptions = {"-target", "ntsc-vcd", "-r", "30000/1001"};
        else if (o.forceFormat == u"pdvd")
            o.targetOptions = {"-target", "pal-dvd", "-r", "25"};
        else if (o.forceFormat == u"ndvd")
            o.targetOptions = {"-target", "ntsc-dvd", "-r", "30000/1001"};
        // The emptied format keeps buildOutputDescription from replacing the muxer that a target
        // brings.
        o.forceFormat.clear();
    }
    return o;
}

core::Result<OutputOptions> checkedOutputOptions(const QString& profile,
                                                 const EngineSupport& support) {
    const core::Status valid = validateProfile(profile, support);
    if (!valid)
        return valid.error();
    return outputOptions(profile);
}

int outputFrameRate(const QString& frameRate) {
    // The two fractions must be tested first, because the number before their slash is 30000 or
    // 24000. A rate such as "12.5/1" is not a whole number and gives 25.
    if (frameRate == u"30000/1001")
        return 30;
    if (frameRate == u"24000/1001")
        return 24;
    const qsizetype slash = frameRate.indexOf(u'/');
    bool ok = false;
    const int rate = (slash < 0 ? frameRate : frameRate.left(slash)).toInt(&ok);
    return ok ? rate : 25;
}

QSize screenFit(QSize reference, QSize screen) {
    int w = reference.width();
    int h = reference.height();
    if (h > w)
        std::swap(w, h);
    // Both sides are used as divisors below. The empty QSize is invalid, which outputFrameWidth
    // checks.
    if (w <= 0 || h <= 0)
        return {};
    const int sw = screen.width();
    const int sh = screen.height();
    // Width is fitted first, then height if the result is still too tall. A 4000 x 3000 picture on
    // a 1920 x 1080 screen would get a height of 1440, so it is fitted by height to 1440 x 1080. A
    // picture smaller than the screen is never enlarged.
    if (sw < w) {
        const int h1 = roundTrunc(double(sw) * h / w);
        if (sh < h1)
            return QSize(even(roundTrunc(double(sh) * w / h)), sh);
        return QSize(sw, even(h1));
    }
    if (sh < h)
        return QSize(even(roundTrunc(double(sh) * w / h)), sh);
    return QSize(even(w), even(h));
}

FrameWidth outputFrameWidth(const QString& profile, std::optional<QSize> firstLandscape,
                            QSize screen) {
    const QString field = parseProfile(profile).frameSize;
    FrameWidth result;
    if (field.contains(u'*')) {
        result.width = field.left(field.indexOf(u'*'));
        result.resolution = field;
        return result;
    }
    result.resolution = field;
    if (firstLandscape) {
        const QSize fitted = screenFit(*firstLandscape, screen);
        // A failed fit is treated like a missing picture: the width stays empty and the resolution
        // remains the profile's field.
        if (fitted.isValid()) {
            result.width = QString::number(fitted.width());
            result.resolution = QStringLiteral("%1*%2").arg(fitted.width()).arg(fitted.height());
        }
    }
    return result;
}

QString aspectRatioText(int mode, double ratio) {
    if (!std::isfinite(ratio))
        return {};
    QString text;
    // Whole ratios get no colon here: 2.0 gives "2", while "1" becomes "1:1" in the table below.
    // The bound keeps the cast within the range of long long.
    if (ratio == std::trunc(ratio) && std::fabs(ratio) < 1e9) {
        text = QString::number(static_cast<long long>(ratio));
    } else {
        const bool small = std::fabs(ratio) <= 1.0;
        const double whole = std::trunc(std::fabs(ratio));
        const double target = small ? ratio : std::fabs(ratio) - whole;
        const double tolerance = mode == 1 ? 0.01 : 0.001;
        // The walk starts at 0/1, raises q while the fraction is too large and p otherwise. Above
        // 1 only the fractional part is searched: for 1.3333 it passes 0/1, 1/1 and 1/2, stops at
        // 1/3, and the whole part 1 turns that into "4:3".
        long long p = 0;
        long long q = 1;
        // The search ends after at most about 2 / tolerance steps; the bound only guards
        // against a tolerance that floating point cannot reach.
        for (int steps = 0; std::fabs(double(p) / double(q) - target) > tolerance && steps < 100000;
             ++steps) {
            if (std::fabs(double(p) / double(q)) > std::fabs(target))
                ++q;
            else
                p += target < 0 ? -1 : 1;
        }
        if (small) {
            text = QStringLiteral("%1:%2").arg(p).arg(q);
        } else {
            text = QStringLiteral("%1:%2").arg(static_cast<long long>(whole) * q + p).arg(q);
            if (ratio < 0)
                text.prepend(u'-');
        }
    }
    static const struct {
        const char* from;
        const char* to;
    } kNamed[] = {{"262:175", "3:2"}, {"227:151", "3:2"}, {"39:22", "16:9"},
                  {"55:31", "16:9"},  {"175:262", "2:3"}, {"151:227", "2:3"},
                  {"22:39", "9:16"},  {"31:55", "9:16"},  {"1", "1:1"}};
    // The search stops at the first fraction within tolerance, so a ratio slightly off a common
    // one gets an unusual text. "39:22" is 1.7727 and is shown as "16:9".
    for (const auto& n : kNamed) {
        if (text == QLatin1String(n.from))
            return QString::fromLatin1(n.to);
    }
    return text;
}

} // namespace output
