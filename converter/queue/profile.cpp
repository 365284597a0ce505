/*
 * Splits profile strings into text fields, joins them again, and derives sizes, rates and
 * estimates from them. ProfileFields::parse() cuts fields off the left of a shrinking remainder,
 * so the order of its calls is the format itself and must match toString(). parseProfileString()
 * builds on it, turning text into numbers with fallbacks. The getters take the whole string and
 * parse it anew on each call, so no state is kept between them.
 */
#include "converter/queue/profile.h"

#include <cmath>
#include <limits>

namespace queue {

namespace {

// Takes the text up to the delimiter and removes it with the delimiter from rest. A missing
// delimiter takes everything that is left.
QString takeField(QString& rest, QStringView delimiter) {
    // From "a||b||c" this returns "a" and leaves "b||c". Once the text has run out, later calls
    // return empty fields, so a short string still parses.
    const qsizetype p = rest.indexOf(delimiter);
    QString field;
    if (p < 0) {
        field = rest;
        rest.clear();
    } else {
        field = rest.left(p);
        rest.remove(0, p + delimiter.size());
    }
    return field;
}

} // namespace

int64_t roundHalfEven(double value) {
    if (!std::isfinite(value))
        return 0;
    // nearbyint follows the current rounding mode, by default halves to even: 2.5 gives 2 and 3.5
    // gives 4.
    const double r = std::nearbyint(value);
    // The largest int64_t has no exact double and becomes 2^63, one too many. The test must
    // therefore be >=, as casting that value would be undefined.
    if (r >= double(std::numeric_limits<int64_t>::max()))
        return std::numeric_limits<int64_t>::max();
    if (r <= double(std::numeric_limits<int64_t>::min()))
        return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(r);
}

double numberOr(const QString& text, double fallback) {
    const QString t = text.trimmed();
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (ok && std::isfinite(v))
        return v;
    // Reached when the text is not one finite number. "30000/1001" gives about 29.97; a leading
    // slash, a zero divisor or a second slash ends in the fallback.
    const qsizetype slash = t.indexOf(u'/');
    if (slash > 0) {
        bool okN = false, okD = false;
        const double n = t.left(slash).toDouble(&okN);
        const double d = t.mid(slash + 1).toDouble(&okD);
        if (okN && okD && d != 0 && std::isfinite(n / d))
            return n / d;
    }
    return fallback;
}

int64_t integerOr(const QString& text, int64_t fallback) {
    bool ok = false;
    // The whole text must be an integer within 64 bits: "44100.5" takes the fallback and is not
    // cut to 44100.
    const qlonglong v = text.trimmed().toLongLong(&ok);
    return ok ? v : fallback;
}

ProfileFields ProfileFields::parse(const QString& profile) {
    ProfileFields f;
    QString rest = profile;
    const QString bars = QStringLiteral("||");
    f.Section = takeField(rest, bars);
    f.Key = takeField(rest, bars);
    f.Title = takeField(rest, bars);
    f.FileFormats = takeField(rest, bars);
    f.ImageIndex = takeField(rest, u"&");
    // Checked first because takeField() would otherwise swallow the whole remainder as Formats and
    // leave the later fields empty.
    if (rest.contains(u'@')) {
        f.Formats = takeField(rest, u"@");
    } else {
        f.hasFormats = false;
    }
    f.Resolution = takeField(rest, u"&");
    f.V_Encoder = takeField(rest, u"&");
    f.V_FrameRate = takeField(rest, u"&");
    f.V_BitRate = takeField(rest, u"&");
    f.A_SampleRate = takeField(rest, u"&");
    f.A_Encoder = takeField(rest, u"&");
    f.A_Channel = takeField(rest, u"&");
    // Only the first plus splits, so later ones stay in lists. hasLists keeps "128+" distinct from
    // "128" when the string is rebuilt.
    const qsizetype plus = rest.indexOf(u'+');
    if (plus < 0) {
        f.A_BitRate = rest;
    } else {
        f.A_BitRate = rest.left(plus);
        f.lists = rest.mid(plus + 1);
        f.hasLists = true;
    }
    return f;
}

// A string with all its "||" and "&" comes back unchanged; ones that were absent are written in.
QString ProfileFields::toString() const {
    QString s = Section + QLatin1String("||") + Key + QLatin1String("||") + Title +
                QLatin1String("||") + FileFormats + QLatin1String("||") + ImageIndex + u'&';
    if (hasFormats)
        s += Formats + u'@';
    s += Resolution + u'&' + V_Encoder + u'&' + V_FrameRate + u'&' + V_BitRate + u'&' +
         A_SampleRate + u'&' + A_Encoder + u'&' + A_Channel + u'&' + A_BitRate;
    if (hasLists)
        s += u'+' + lists;
    return s;
}

OutputProfileOptions parseProfileString(const QString& profile) {
    const ProfileFields f = ProfileFields::parse(profile);
    OutputProfileOptions p;
    p.FileFormats = f.FileFormats;
    p.Formats = f.Formats;
    // The match is case-sensitive. The size getters below take the empty text as "Original".
    p.V_Resolution = f.Resolution == QLatin1String("Original") ? QString() : f.Resolution;
    p.V_Encoder = f.V_Encoder;
    p.V_FrameRate = f.V_FrameRate == QLatin1String("Original") ? QString() : f.V_FrameRate;
    // Read as 64 bits and range-checked before narrowing, so a number too large takes the default
    // and does not wrap. For the channels, 300 becomes 2.
    const int64_t vb = integerOr(f.V_BitRate, 0);
    p.V_BitRate =
        vb >= std::numeric_limits<int32_t>::min() && vb <= std::numeric_limits<int32_t>::max()
            ? static_cast<int32_t>(vb)
            : 0;
    const int64_t sr = integerOr(f.A_SampleRate, 44100);
    p.A_SampleRate =
        sr >= std::numeric_limits<int32_t>::min() && sr <= std::numeric_limits<int32_t>::max()
            ? static_cast<int32_t>(sr)
            : 44100;
    p.A_Encoder = f.A_Encoder;
    const int64_t ch = integerOr(f.A_Channel, 2);
    p.A_Channel = ch >= 0 && ch <= 255 ? static_cast<quint8>(ch) : 2;
    bool ok = false;
    // Unlike numberOr(), this accepts no fraction: "128/2" gives 64 because that is the default.
    const double ab = f.A_BitRate.trimmed().toDouble(&ok);
    p.A_BitRate = ok && std::isfinite(ab) ? ab : 64;
    return p;
}

QString getProfileFileExt(const QString& profile) {
    return u'.' + parseProfileString(profile).Formats.toLower();
}

quint8 getFileOutPutChannels(const QString& profile) {
    return parseProfileString(profile).A_Channel;
}

int64_t getVedioBitRate(const QString& profile) {
    const OutputProfileOptions p = parseProfileString(profile);
    // Widened before multiplying, since kbit/s times 1000 can exceed 32 bits. Rates of zero or
    // below add nothing; 1500 video and 128 audio give 1628000.
    int64_t total = p.V_BitRate > 0 ? int64_t(p.V_BitRate) * 1000 : 0;
    if (p.A_BitRate > 0)
        total += roundHalfEven(p.A_BitRate * 1000);
    return total;
}

QString getVedioWidthHeight(const QString& profile) {
    const QString res = parseProfileString(profile).V_Resolution;
    if (res.isEmpty())
        return {};
    QString copy = res;
    return copy.replace(u'*', u',');
}

int getVedioWidth(const QString& profile) {
    const QString res = parseProfileString(profile).V_Resolution;
    if (res.isEmpty())
        return 640;
    // Without a "*" the whole text is read as the width.
    return static_cast<int>(integerOr(res.section(u'*', 0, 0), 0));
}

int getVedioHeight(const QString& profile) {
    const QString res = parseProfileString(profile).V_Resolution;
    // Callers must expect 0: previewScript() tests the height before dividing by it.
    if (res.isEmpty() || !res.contains(u'*'))
        return 0;
    return static_cast<int>(integerOr(res.section(u'*', 1, 1), 0));
}

bool outPutEncoderIsX264(const QString& profile) {
    return parseProfileString(profile).V_Encoder.compare(QLatin1String("H264"),
                                                         Qt::CaseInsensitive) == 0;
}

QString outputSizeText(const QString& profile, double inputLengthUs) {
    // Bits become bytes, then are divided by 1000 and by 1024. At 1628000 bit/s, 60 seconds are
    // 12210000 bytes, shown as "11.92MB".
    const double mb =
        double(getVedioBitRate(profile)) * (inputLengthUs / 1000000.0) / 8.0 / 1000.0 / 1024.0;
    return QString::asprintf("%.2fMB", mb);
}

int64_t outputSizeKiB(const QString& profile, double inputLengthUs) {
    // Counts units of 1000 bytes: the same 60 seconds give 12210.
    return roundHalfEven(double(getVedioBitRate(profile)) * (inputLengthUs / 1000000.0) / 8000.0);
}

} // namespace queue
