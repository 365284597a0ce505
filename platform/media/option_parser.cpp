/*
 * Parses FFmpeg-style option text into input and output descriptions, and prints those
 * descriptions back as compact text. The text is split into tokens, each option is looked up in a
 * table by name and by side (input or output), and the rule's handler checks the value and writes
 * one or more fields. Handlers run from left to right, so a later option overrides an earlier one
 * that sets the same field. Value parsers for times, rates, sizes and ratios return errors without
 * an option name; the handlers that use them put it in front. Parsing stops at the first error.
 */
#include "platform/media/option_parser.h"

#include "platform/media/native_filters.h"

#include <QRegularExpression>
#include <QSize>

#include <cmath>
#include <functional>

namespace media {

namespace {

using core::fail;

// Whole microseconds of a decimal text "S[.fff…]" without going through floating point.
std::optional<int64_t> secondsTextToUs(const QString& whole, const QString& fraction) {
    // An empty whole part counts as 0, which is what makes ".5" work. A whole part too large for
    // 64 bits makes the conversion fail and gives nullopt.
    bool ok = false;
    const qlonglong s = whole.isEmpty() ? 0 : whole.toLongLong(&ok);
    if (!whole.isEmpty() && !ok)
        return std::nullopt;
    // The fraction is brought to exactly six digits so that it can be read as a count of
    // microseconds: "5" becomes "500000", and "1234567" is cut, not rounded, to "123456".
    QString digits = fraction.left(6);
    while (digits.size() < 6)
        digits += QLatin1Char('0');
    const qlonglong us = digits.toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    return int64_t(s) * 1000000 + us;
}

const QRegularExpression& reInteger() {
    static const QRegularExpression re(QStringLiteral("^[+-]?\\d+$"));
    return re;
}

const QRegularExpression& reDecimal() {
    static const QRegularExpression re(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)$"));
    return re;
}

core::Result<int> parseInt(const QString& option, const QString& text, int minimum, int maximum) {
    bool ok = false;
    // ok stays false when the pattern does not match, so the single test below covers a wrong
    // shape, a number too large for int and a value out of range.
    const int v = reInteger().match(text).hasMatch() ? text.toInt(&ok) : 0;
    if (!ok || v < minimum || v > maximum)
        return fail(QStringLiteral("option %1: \"%2\" is not a whole number in %3..%4")
                        .arg(option, text)
                        .arg(minimum)
                        .arg(maximum));
    return v;
}

core::Result<double> parseDecimal(const QString& option, const QString& text) {
    bool ok = false;
    const double v = reDecimal().match(text).hasMatch() ? text.toDouble(&ok) : 0.0;
    if (!ok || !std::isfinite(v))
        return fail(QStringLiteral("option %1: \"%2\" is not a number").arg(option, text));
    return v;
}

// Expects a value that is not negative. For 1.778 with maxDen 255 the fractions tried are 1/1,
// 2/1, 7/4, 9/5 and 16/9; the next one has a denominator far above 255, so 16/9 is returned.
Rational toRational(double v, int maxDen) {
    // Continued fractions: the closest fraction with a denominator up to maxDen.
    int64_t a0 = int64_t(std::floor(v));
    // p1/q1 is the current fraction and p0/q0 the one before it. The recurrence needs both, and
    // 1/0 is its usual starting value for the earlier one.
    int64_t p0 = 1, q0 = 0, p1 = a0, q1 = 1;
    double x = v - double(a0);
    // x is the part still unexplained. Stopping near zero avoids dividing by rounding noise: 1.5
    // leaves 0.5, the next step gives 3/2 and x becomes 0.
    while (x > 1e-9) {
        x = 1.0 / x;
        const int64_t a = int64_t(std::floor(x));
        const int64_t p2 = a * p1 + p0, q2 = a * q1 + q0;
        // Leaving before the assignment keeps the last fraction that fitted.
        if (q2 > maxDen)
            break;
        p0 = p1, q0 = q1, p1 = p2, q1 = q2;
        x -= double(a);
    }
    return Rational{int(p1), int(q1)};
}

// The rows of kTargets fill these fields by position, so a field added or moved here has to be
// added or moved in each row as well. A gop of 0 means the preset has no say in it.
struct Target {
    const char* name;
    const char* format;
    const char* videoCodec;
    const char* audioCodec;
    int width, height;
    Rational rate;
    int gop;
    int64_t videoBitRate, maxRate, minRate, bufSize, audioBitRate;
    int sampleRate;
    const char* pixelFormat;
};

// The disc and tape presets of -target, as the FFmpeg command line defines them.
constexpr Target kTargets[] = {
    {"pal-vcd",
     "vcd",
     "mpeg1video",
     "mp2",
     352,
     288,
     {25, 1},
     15,
     1150000,
     1150000,
     1150000,
     327680,
     224000,
     44100,
     ""},
    {"ntsc-vcd",
     "vcd",
     "mpeg1video",
     "mp2",
     352,
     240,
     {30000, 1001},
     18,
     1150000,
     1150000,
     1150000,
     327680,
     224000,
     44100,
     ""},
    {"pal-svcd",
     "svcd",
     "mpeg2video",
     "mp2",
     480,
     576,
     {25, 1},
     15,
     2040000,
     2516000,
     0,
     1835008,
     224000,
     44100,
     ""},
    {"ntsc-svcd",
     "svcd",
     "mpeg2video",
     "mp2",
     480,
     480,
     {30000, 1001},
     18,
     2040000,
     2516000,
     0,
     1835008,
     224000,
     44100,
     ""},
    {"pal-dvd",
     "dvd",
     "mpeg2video",
     "ac3",
     720,
     576,
     {25, 1},
     15,
     6000000,
     9000000,
     0,
     1835008,
     448000,
     48000,
     ""},
    {"ntsc-dvd",
     "dvd",
     "mpeg2video",
     "ac3",
     720,
     480,
     {30000, 1001},
     18,
     6000000,
     9000000,
     0,
     1835008,
     448000,
     48000,
     ""},
    {"pal-dv", "dv", "dvvideo", "pcm_s16le", 720, 576, {25, 1}, 0, 0, 0, 0, 0, 0, 48000, "yuv420p"},
    {"ntsc-dv",
     "dv",
     "dvvideo",
     "pcm_s16le",
     720,
     480,
     {30000, 1001},
     0,
     0,
     0,
     0,
     0,
     0,
     48000,
     "yuv411p"},
};

// Writes the whole preset over the description, zeros and empty texts included, so the place of
// -target matters: "-target pal-dvd -b:v 4M" ends with 4000000 bits per second, while "-b:v 4M
// -target pal-dvd" ends with 6000000.
core::Status applyTarget(OutputDescription& o, const QString& value) {
    for (const Target& t : kTargets) {
        if (value != QLatin1String(t.name))
            continue;
        o.target = value;
        o.format = QLatin1String(t.format);
        o.videoCodec = QLatin1String(t.videoCodec);
        o.audioCodec = QLatin1String(t.audioCodec);
        o.width = t.width;
        o.height = t.height;
        o.frameRate = t.rate;
        // With a gop of 0, as in the dv rows, the entry is left alone, so a "-g" given earlier
        // survives the preset.
        if (t.gop > 0)
            o.videoOptions[QStringLiteral("g")] = QString::number(t.gop);
        o.videoBitRate = t.videoBitRate;
        o.maxRate = t.maxRate;
        o.minRate = t.minRate;
        o.bufSize = t.bufSize;
        o.audioBitRate = t.audioBitRate;
        o.sampleRate = t.sampleRate;
        o.channels = 2;
        o.pixelFormat = QLatin1String(t.pixelFormat);
        return {};
    }
    return fail(QStringLiteral("option -target: unknown preset \"%1\" (pal-|ntsc- with vcd, "
                               "svcd, dvd or dv)")
                    .arg(value));
}

// "0:a:1" gives input 0, type 'a' and index 1. "0:3" has no type, so 3 counts among all streams of
// the input. "1" leaves type and index at their defaults and stands for the whole input.
core::Result<StreamMap> parseMap(const QString& value) {
    static const QRegularExpression re(QStringLiteral("^(\\d+)(?::([vas]))?(?::(\\d+))?$"));
    const auto m = re.match(value);
    if (!m.hasMatch())
        return fail(QStringLiteral("option -map: \"%1\" is not a stream choice (0, 0:v, 0:a:1)")
                        .arg(value));
    StreamMap map;
    map.input = m.captured(1).toInt();
    if (!m.captured(2).isEmpty())
        map.type = m.captured(2).at(0);
    if (!m.captured(3).isEmpty())
        map.index = m.captured(3).toInt(); // without a type: the stream's own number
    return map;
}

// The values are bits, because parseInto() tests a rule's scope with a mask.
enum Scope { kIn = 1, kOut = 2, kBoth = 3 };

// One parse sets just one of the two pointers, the one that belongs to its scope. Handlers
// dereference theirs without a check and rely on parseInto() choosing only rules of that scope.
struct Context {
    InputDescription* in = nullptr;
    OutputDescription* out = nullptr;
};

using Handler = std::function<core::Status(Context&, const QString& option, const QString&)>;

// An option valid on both sides has two rules with the same name, one for each scope, because the
// handlers write to different structures.
struct OptionRule {
    QString name;
    int scope;
    bool hasValue;
    Handler handle;
};

// Adapts a function on the output description to the common handler type. It dereferences c.out,
// so its rule must be registered for kOut. f is copied into the closure, since the handler lives
// on in the static table after the building code has returned.
template <typename F> Handler onOut(F f) {
    return [f](Context& c, const QString& opt, const QString& v) { return f(*c.out, opt, v); };
}
template <typename F> Handler onIn(F f) {
    return [f](Context& c, const QString& opt, const QString& v) { return f(*c.in, opt, v); };
}

// Stores the value as it was typed, without checking it. The key is the name in the codec option
// map and can differ from the option's own name: "-vstrict" and "-astrict" both store "strict", in
// different maps.
Handler codecOption(bool video, const char* key) {
    const QString k = QLatin1String(key);
    return [video, k](Context& c, const QString&, const QString& v) -> core::Status {
        (video ? c.out->videoOptions : c.out->audioOptions)[k] = v;
        return {};
    };
}

Handler intCodecOption(const char* key, int minimum, int maximum) {
    const QString k = QLatin1String(key);
    return [k, minimum, maximum](Context& c, const QString& opt, const QString& v) -> core::Status {
        auto n = parseInt(opt, v, minimum, maximum);
        if (!n)
            return n.error();
        // The checked number is written out anew, so "+5" and "005" are both stored as "5".
        c.out->videoOptions[k] = QString::number(*n);
        return {};
    };
}

core::Status setInt(int& field, const QString& opt, const QString& v, int minimum, int maximum) {
    auto n = parseInt(opt, v, minimum, maximum);
    if (!n)
        return n.error();
    // The field is written only after the check has passed, so a refused value leaves the earlier
    // one in place. The other set functions keep to the same order.
    field = *n;
    return {};
}

// Also serves the buffer size, which therefore takes the same k, M and G suffixes.
core::Status setBitRate(int64_t& field, const QString& opt, const QString& v) {
    auto r = parseBitRate(v);
    if (!r)
        return fail(QStringLiteral("option %1: %2").arg(opt, r.errorText()));
    field = *r;
    return {};
}

core::Status setDuration(int64_t& field, const QString& opt, const QString& v) {
    auto r = parseDurationUs(v);
    if (!r)
        return fail(QStringLiteral("option %1: %2").arg(opt, r.errorText()));
    // Negative times are refused because -1 marks an unset time in the descriptions: "-0.000001"
    // would come out as exactly -1 and look as if the option had not been given.
    if (*r < 0)
        return fail(QStringLiteral("option %1: a negative time \"%2\"").arg(opt, v));
    field = *r;
    return {};
}

core::Status setName(QString& field, const QString& opt, const QString& v) {
    // The minus sign has to be allowed for values such as the "-2" of "-strict -2". An empty text,
    // spaces, commas and '=' do not match.
    static const QRegularExpression re(QStringLiteral("^[A-Za-z0-9_.+-]+$"));
    if (!re.match(v).hasMatch())
        return fail(QStringLiteral("option %1: \"%2\" is not a name").arg(opt, v));
    field = v;
    return {};
}

const QList<OptionRule>& optionTable() {
    // Built once, at the first call, and only read afterwards, so parseInto() can keep a pointer
    // to a rule while it runs the handler.
    static const QList<OptionRule> table = [] {
        QList<OptionRule> t;
        auto both = [&t](const char* name, bool hasValue, Handler in, Handler out) {
            t.append({QLatin1String(name), kIn, hasValue, std::move(in)});
            t.append({QLatin1String(name), kOut, hasValue, std::move(out)});
        };
        auto out = [&t](const char* name, bool hasValue, Handler h) {
            t.append({QLatin1String(name), kOut, hasValue, std::move(h)});
        };
        auto in = [&t](const char* name, bool hasValue, Handler h) {
            t.append({QLatin1String(name), kIn, hasValue, std::move(h)});
        };

        both("-f", true,
             onIn([](InputDescription& i, const QString& opt, const QString& v) -> core::Status {
                 // The last branch sets File explicitly so that a second -f can undo an earlier
                 // "frameinput". The text goes into format in all three cases, so for program-fed
                 // inputs that field holds the pseudo format's name and not a demuxer's.
                 if (v == QLatin1String("frameinput"))
                     i.kind = InputKind::FrameSource;
                 else if (v == QLatin1String("waveinput"))
                     i.kind = InputKind::PcmSource;
                 else
                     i.kind = InputKind::File;
                 return setName(i.format, opt, v);
             }),
             onOut([](OutputDescription& o, const QString& opt, const QString& v) {
                 return setName(o.format, opt, v);
             }));
        // The handlers below capture this helper by value, as they do with rate further down,
        // because both are locals that are gone once the table is built.
        auto size = [](int& w, int& h, const QString& opt, const QString& v) -> core::Status {
            auto s = parseFrameSize(v);
            if (!s)
                return fail(QStringLiteral("option %1: %2").arg(opt, s.errorText()));
            w = s->width();
            h = s->height();
            return {};
        };
        both("-s", true, onIn([size](InputDescription& i, const QString& opt, const QString& v) {
                 return size(i.width, i.height, opt, v);
             }),
             onOut([size](OutputDescription& o, const QString& opt, const QString& v) {
                 return size(o.width, o.height, opt, v);
             }));
        auto rate = [](Rational& r, const QString& opt, const QString& v) -> core::Status {
            auto p = parseFrameRate(v);
            if (!p)
                return fail(QStringLiteral("option %1: %2").arg(opt, p.errorText()));
            r = *p;
            return {};
        };
        both("-r", true, onIn([rate](InputDescription& i, const QString& opt, const QString& v) {
                 return rate(i.frameRate, opt, v);
             }),
             onOut([rate](OutputDescription& o, const QString& opt, const QString& v) {
                 return rate(o.frameRate, opt, v);
             }));
        // The lower limit of 1 here and for -ac keeps an explicit 0 out, since 0 in the
        // descriptions stands for unset.
        both("-ar", true, onIn([](InputDescription& i, const QString& opt, const QString& v) {
                 return setInt(i.sampleRate, opt, v, 1, 768000);
             }),
             onOut([](OutputDescription& o, const QString& opt, const QString& v) {
                 return setInt(o.sampleRate, opt, v, 1, 768000);
             }));
        both("-ac", true, onIn([](InputDescription& i, const QString& opt, const QString& v) {
                 return setInt(i.channels, opt, v, 1, 64);
             }),
             onOut([](OutputDescription& o, const QString& opt, const QString& v) {
                 return setInt(o.channels, opt, v, 1, 64);
             }));
        both("-sample_fmt", true,
             onIn([](InputDescription& i, const QString& opt, const QString& v) {
                 return setName(i.sampleFormat, opt, v);
             }),
             onOut([](OutputDescription& o, const QString& opt, const QString& v) {
                 return setName(o.sampleFormat, opt, v);
             }));
        both("-pix_fmt", true, onIn([](InputDescription& i, const QString& opt, const QString& v) {
                 return setName(i.pixelFormat, opt, v);
             }),
             onOut([](OutputDescription& o, const QString& opt, const QString& v) {
                 return setName(o.pixelFormat, opt, v);
             }));
        both("-ss", true, onIn([](InputDescription& i, const QString& opt, const QString& v) {
                 return setDuration(i.startUs, opt, v);
             }),
             onOut([](OutputDescription& o, const QString& opt, const QString& v) {
                 return setDuration(o.startUs, opt, v);
             }));
        both("-t", true, onIn([](InputDescription& i, const QString& opt, const QString& v) {
                 return setDuration(i.durationUs, opt, v);
             }),
             onOut([](OutputDescription& o, const QString& opt, const QString& v) {
                 return setDuration(o.durationUs, opt, v);
             }));
        // The three spellings share one field on each side, so when several are given the last one
        // wins.
        for (const char* name : {"-c:v", "-vcodec", "-codec:v"})
            both(name, true, onIn([](InputDescription& i, const QString& opt, const QString& v) {
                     return setName(i.videoDecoder, opt, v);
                 }),
                 onOut([](OutputDescription& o, const QString& opt, const QString& v) {
                     return setName(o.videoCodec, opt, v);
                 }));
        for (const char* name : {"-c:a", "-acodec", "-codec:a"})
            both(name, true, onIn([](InputDescription& i, const QString& opt, const QString& v) {
                     return setName(i.audioDecoder, opt, v);
                 }),
                 onOut([](OutputDescription& o, const QString& opt, const QString& v) {
                     return setName(o.audioCodec, opt, v);
                 }));
        both("-strict", true, onIn([](InputDescription& i, const QString& opt, const QString& v) {
                 return setName(i.strict, opt, v);
             }),
             onOut([](OutputDescription& o, const QString& opt, const QString& v) -> core::Status {
                 // One value goes to both codecs. -vstrict and -astrict write the same key for one
                 // codec each, so after "-strict -2 -vstrict 1" video has "1" and audio still has
                 // "-2".
                 QString s;
                 if (auto st = setName(s, opt, v); !st)
                     return st;
                 o.videoOptions[QStringLiteral("strict")] = s;
                 o.audioOptions[QStringLiteral("strict")] = s;
                 return {};
             }));
        // Takes no value. On the output side it is accepted and changes nothing.
        both("-re", false,
             onIn([](InputDescription& i, const QString&, const QString&) -> core::Status {
                 i.realtime = true;
                 return {};
             }),
             onOut([](OutputDescription&, const QString&, const QString&) -> core::Status {
                 return {};
             }));
        in("-input_type", true, onIn([](InputDescription& i, const QString& opt, const QString& v) {
               return setName(i.inputType, opt, v);
           }));

        out("-target", true, onOut([](OutputDescription& o, const QString&, const QString& v) {
                return applyTarget(o, v);
            }));
        auto aspect =
            onOut([](OutputDescription& o, const QString& opt, const QString& v) -> core::Status {
                auto a = parseAspect(v);
                if (!a)
                    return fail(QStringLiteral("option %1: %2").arg(opt, a.errorText()));
                o.aspect = *a;
                return {};
            });
        out("-aspect", true, aspect);
        for (const char* name : {"-b:v", "-b", "-vb"})
            out(name, true, onOut([](OutputDescription& o, const QString& opt, const QString& v) {
                    return setBitRate(o.videoBitRate, opt, v);
                }));
        for (const char* name : {"-b:a", "-ab"})
            out(name, true, onOut([](OutputDescription& o, const QString& opt, const QString& v) {
                    return setBitRate(o.audioBitRate, opt, v);
                }));
        out("-minrate", true, onOut([](OutputDescription& o, const QString& opt, const QString& v) {
                return setBitRate(o.minRate, opt, v);
            }));
        out("-maxrate", true, onOut([](OutputDescription& o, const QString& opt, const QString& v) {
                return setBitRate(o.maxRate, opt, v);
            }));
        out("-bufsize", true, onOut([](OutputDescription& o, const QString& opt, const QString& v) {
                return setBitRate(o.bufSize, opt, v);
            }));
        for (const char* name : {"-q:v", "-qscale:v", "-qscale"})
            out(name, true,
                onOut(
                    [](OutputDescription& o, const QString& opt, const QString& v) -> core::Status {
                        auto q = parseDecimal(opt, v);
                        if (!q)
                            return q.error();
                        // A negative quality has to be refused, because describe() and the field's
                        // default treat negative values as unset.
                        if (*q < 0 || *q > 255)
                            return fail(
                                QStringLiteral("option %1: \"%2\" is out of 0..255").arg(opt, v));
                        o.videoQuality = *q;
                        return {};
                    }));
        for (const char* name : {"-profile:v", "-vprofile"})
            out(name, true, codecOption(true, "profile"));
        out("-crf", true,
            onOut([](OutputDescription& o, const QString& opt, const QString& v) -> core::Status {
                // Parsed only to check that it is a number. The typed text is what gets stored, so
                // "18.50" is passed on as it stands.
                auto q = parseDecimal(opt, v);
                if (!q)
                    return q.error();
                o.videoOptions[QStringLiteral("crf")] = v;
                return {};
            }));
        out("-preset", true, codecOption(true, "preset"));
        out("-x265-params", true, codecOption(true, "x265-params"));
        out("-x264-params", true, codecOption(true, "x264-params"));
        out("-vstrict", true, codecOption(true, "strict"));
        out("-astrict", true, codecOption(false, "strict"));
        out("-level", true, codecOption(true, "level"));
        out("-mbd", true, codecOption(true, "mbd"));
        out("-g", true, intCodecOption("g", 0, 100000));
        out("-subq", true, intCodecOption("subq", 0, 11));
        out("-trellis", true, intCodecOption("trellis", 0, 2));
        out("-bf", true, intCodecOption("bf", -1, 16));
        out("-refs", true, intCodecOption("refs", 0, 16));
        out("-vn", false, onOut([](OutputDescription& o, const QString&, const QString&) {
                o.noVideo = true;
                return core::Status();
            }));
        out("-an", false, onOut([](OutputDescription& o, const QString&, const QString&) {
                o.noAudio = true;
                return core::Status();
            }));
        out("-sn", false, onOut([](OutputDescription& o, const QString&, const QString&) {
                o.noSubtitles = true;
                return core::Status();
            }));
        out("-map", true,
            onOut([](OutputDescription& o, const QString&, const QString& v) -> core::Status {
                auto m = parseMap(v);
                if (!m)
                    return m.error();
                // Repeated -map options add up in the order given, unlike most options here, where
                // a repeat replaces the earlier value.
                o.maps.append(*m);
                return {};
            }));
        for (const char* name : {"-vf", "-filter:v"})
            out(name, true,
                onOut([](OutputDescription& o, const QString& opt,
                         const QString& v) -> core::Status {
                    // Translating at once means videoFilters holds libavfilter names only. A chain
                    // whose sliders are all at 0 turns into an empty text, the same as no -vf, and
                    // a second -vf replaces the first chain instead of extending it.
                    auto chain = translateNativeFilters(v);
                    if (!chain)
                        return fail(QStringLiteral("option %1: %2").arg(opt, chain.errorText()));
                    o.videoFilters = *chain;
                    return {};
                }));
        out("-vol", true, onOut([](OutputDescription& o, const QString& opt, const QString& v) {
                return setInt(o.volume, opt, v, 0, 65536);
            }));
        out("-async", true, onOut([](OutputDescription& o, const QString& opt, const QString& v) {
                return setInt(o.audioSync, opt, v, 0, 1000000);
            }));
        out("-threads", true, onOut([](OutputDescription& o, const QString& opt, const QString& v) {
                return setInt(o.threads, opt, v, 0, 256);
            }));
        out("-tag:v", true,
            onOut([](OutputDescription& o, const QString& opt, const QString& v) -> core::Status {
                // The length must be exactly four. A space can get this far inside double quotes,
                // so it is tested for as well.
                if (v.size() != 4 || v.contains(QLatin1Char(' ')))
                    return fail(QStringLiteral("option %1: \"%2\" is not a four-character code")
                                    .arg(opt, v));
                o.videoTag = v;
                return {};
            }));
        return t;
    }();
    return table;
}

// Changes are made directly in the description behind ctx. After an error, the options handled
// before the failing one have already taken effect.
core::Status parseInto(Context& ctx, Scope scope, const QString& text) {
    auto tokens = splitOptionText(text);
    if (!tokens)
        return tokens.error();
    const QStringList& list = *tokens;
    for (int i = 0; i < list.size(); ++i) {
        const QString& option = list[i];
        const OptionRule* rule = nullptr;
        for (const OptionRule& s : optionTable()) {
            // Both name and scope must match, so "-vf" in an input's text is reported as an
            // unknown input option even though an output rule of that name exists.
            if (s.name == option && (s.scope & scope)) {
                rule = &s;
                break;
            }
        }
        if (!rule) {
            // A token without a leading '-' is usually a value too many: in "-s 720x576 25" the
            // "25" stands where an option is expected and gets its own message.
            if (!option.startsWith(QLatin1Char('-')))
                return fail(
                    QStringLiteral("\"%1\" is not an option (options begin with -)").arg(option));
            return fail(QStringLiteral("unknown %1 option %2")
                            .arg(scope == kIn ? QStringLiteral("input") : QStringLiteral("output"),
                                 option));
        }
        QString value;
        if (rule->hasValue) {
            if (i + 1 >= list.size())
                return fail(QStringLiteral("option %1 needs a value").arg(option));
            // The next token is taken whatever it looks like, since values may begin with '-'.
            // With a forgotten value, as in "-f -s 720x576", "-s" becomes the format and the error
            // names "720x576".
            value = list[++i];
        }
        if (auto st = rule->handle(ctx, option, value); !st)
            return st;
    }
    return {};
}

void put(QStringList& parts, const char* key, const QString& value) {
    parts << QStringLiteral("%1=%2").arg(QLatin1String(key), value);
}
void putIf(QStringList& parts, const char* key, const QString& value) {
    if (!value.isEmpty())
        put(parts, key, value);
}
// unset is the field's default, for which nothing is printed. Callers pass it where the default is
// not 0: -1 for times and 256 for the volume.
void putIf(QStringList& parts, const char* key, int64_t value, int64_t unset = 0) {
    if (value != unset)
        put(parts, key, QString::number(value));
}
QString rationalText(const Rational& r) {
    return QStringLiteral("%1/%2").arg(r.num).arg(r.den);
}
// QMap iterates in key order, so the text is the same whatever order the options were given in.
QString optionsText(const QMap<QString, QString>& options) {
    QStringList items;
    for (auto it = options.cbegin(); it != options.cend(); ++it)
        items << it.key() + QLatin1Char('=') + it.value();
    return items.join(QLatin1Char(','));
}

} // namespace

// Double quotes group characters and are removed; they may begin in the middle of a token, so a"b
// c"d is the one token "ab cd". There is no escape character: backslashes and single quotes pass
// through, which leaves libavfilter's own quoting intact for -vf.
core::Result<QStringList> splitOptionText(const QString& text) {
    QStringList tokens;
    QString current;
    // Kept apart from current being empty, because a pair of quotes with nothing between them is a
    // real, empty token, while a run of spaces must not produce any.
    bool inToken = false;
    bool quoted = false;
    for (const QChar c : text) {
        if (c == QLatin1Char('"')) {
            quoted = !quoted;
            inToken = true;
        } else if (!quoted && (c == QLatin1Char(' ') || c == QLatin1Char('\t') ||
                               c == QLatin1Char('\r') || c == QLatin1Char('\n'))) {
            if (inToken)
                tokens << current;
            current.clear();
            inToken = false;
        } else {
            current += c;
            inToken = true;
        }
    }
    if (quoted)
        return fail(QStringLiteral("unbalanced double quote in option text \"%1\"").arg(text));
    // The last token has no separator after it, so it is added here.
    if (inToken)
        tokens << current;
    return tokens;
}

// Accepts a clock form and a plain number with an optional unit. "1:02:03.5" is 3723.5 seconds and
// gives 3723500000; with two parts, "2:30" reads as minutes and seconds and gives 150000000. The
// result is negative for a leading '-', which callers have to allow for or refuse.
core::Result<int64_t> parseDurationUs(const QString& text) {
    static const QRegularExpression clock(
        QStringLiteral("^(-)?(?:(\\d+):)?(\\d{1,2}):(\\d{1,2})(?:\\.(\\d+))?$"));
    static const QRegularExpression plain(QStringLiteral("^(-)?(\\d*)(?:\\.(\\d*))?(s|ms|us)?$"));
    if (auto m = clock.match(text); m.hasMatch()) {
        const int64_t hours = m.captured(2).isEmpty() ? 0 : m.captured(2).toLongLong();
        const int64_t minutes = m.captured(3).toLongLong();
        const int64_t seconds = m.captured(4).toLongLong();
        // The pattern lets two digits through, so "90:00" matches and is turned down here; longer
        // times need the hours part, as in "1:30:00".
        if (minutes > 59 || seconds > 59)
            return fail(QStringLiteral("\"%1\" is not a time").arg(text));
        // The seconds are already counted separately, hence the "0". A missing fraction arrives as
        // an empty text and is padded to six zeros.
        auto frac = secondsTextToUs(QStringLiteral("0"), m.captured(5));
        if (!frac)
            return fail(QStringLiteral("\"%1\" is not a time").arg(text));
        const int64_t us = ((hours * 60 + minutes) * 60 + seconds) * 1000000 + *frac;
        return m.captured(1).isEmpty() ? us : -us;
    }
    if (auto m = plain.match(text);
        m.hasMatch() && !(m.captured(2).isEmpty() && m.captured(3).isEmpty())) {
        auto us = secondsTextToUs(m.captured(2), m.captured(3));
        if (!us)
            return fail(QStringLiteral("\"%1\" is not a time").arg(text));
        int64_t v = *us;
        // The number was converted as if it were seconds, so smaller units are divided down:
        // "1500ms" goes from 1500000000 to 1500000. The division is on integers and drops what is
        // below a microsecond, so "0.5us" gives 0.
        if (m.captured(4) == QLatin1String("ms"))
            v /= 1000;
        else if (m.captured(4) == QLatin1String("us"))
            v /= 1000000;
        return m.captured(1).isEmpty() ? v : -v;
    }
    return fail(QStringLiteral("\"%1\" is not a time (seconds or [HH:]MM:SS[.mmm])").arg(text));
}

// The suffixes are powers of 1000: "448k" is 448000 and "1.5M" is 1500000. A lower-case "m" or "g"
// does not match.
core::Result<int64_t> parseBitRate(const QString& text) {
    static const QRegularExpression re(QStringLiteral("^(\\d+\\.?\\d*|\\.\\d+)([kKMG]?)$"));
    const auto m = re.match(text);
    if (!m.hasMatch())
        return fail(QStringLiteral("\"%1\" is not a bit rate").arg(text));
    double v = m.captured(1).toDouble();
    const QString suffix = m.captured(2);
    if (suffix == QLatin1String("k") || suffix == QLatin1String("K"))
        v *= 1e3;
    else if (suffix == QLatin1String("M"))
        v *= 1e6;
    else if (suffix == QLatin1String("G"))
        v *= 1e9;
    // The ceiling also keeps the rounded value well inside 64 bits, however many digits were
    // typed.
    if (v > 1e12)
        return fail(QStringLiteral("\"%1\" is not a bit rate").arg(text));
    return int64_t(std::llround(v));
}

core::Result<Rational> parseFrameRate(const QString& text) {
    static const QRegularExpression fraction(
        QStringLiteral("^(\\d+\\.?\\d*|\\.\\d+)/(\\d+\\.?\\d*|\\.\\d+)$"));
    double v = 0;
    if (auto m = fraction.match(text); m.hasMatch()) {
        const double num = m.captured(1).toDouble();
        const double den = m.captured(2).toDouble();
        if (den <= 0)
            return fail(QStringLiteral("\"%1\" is not a frame rate").arg(text));
        // A fraction of whole numbers is returned as written and not reduced, so "30000/1001"
        // stays exact and "50/2" stays 50/2. The limits of 1e7 keep both conversions inside int.
        // Other fractions, such as "29.97/1", go on as a decimal value.
        const bool whole = std::floor(num) == num && std::floor(den) == den;
        if (whole && num > 0 && num < 1e7 && den < 1e7)
            return Rational{int(num), int(den)};
        v = num / den;
    } else if (reDecimal().match(text).hasMatch() && !text.startsWith(QLatin1Char('-'))) {
        v = text.toDouble();
    } else {
        return fail(QStringLiteral("\"%1\" is not a frame rate").arg(text));
    }
    // Written as a negated comparison so that a NaN would fail too. "0/5" reaches this point with
    // v at 0 and is refused.
    if (!(v > 0) || v > 1000)
        return fail(QStringLiteral("\"%1\" is not a frame rate").arg(text));
    if (std::floor(v) == v)
        return Rational{int(v), 1};
    // Decimal forms of the NTSC family (29.97, 23.976, 59.94, 14.985) mean n*1000/1001.
    const double n = std::round(v * 1.001);
    if (std::fabs(v - n * 1000.0 / 1001.0) < 0.0015)
        return Rational{int(n) * 1000, 1001};
    return toRational(v, 100000);
}

core::Result<Rational> parseAspect(const QString& text) {
    static const QRegularExpression ratio(QStringLiteral("^(\\d+):(\\d+)$"));
    if (auto m = ratio.match(text); m.hasMatch()) {
        const int num = m.captured(1).toInt();
        const int den = m.captured(2).toInt();
        // toInt() returns 0 for a number too large for int, so this test catches those as well as
        // a typed 0.
        if (num <= 0 || den <= 0)
            return fail(QStringLiteral("\"%1\" is not an aspect ratio").arg(text));
        return Rational{num, den};
    }
    if (reDecimal().match(text).hasMatch() && !text.startsWith(QLatin1Char('-'))) {
        const double v = text.toDouble();
        // The small denominator limit favours the familiar ratio behind a rounded decimal: "1.778"
        // becomes 16/9 and "1.85" becomes 37/20.
        if (v > 0 && v < 100)
            return toRational(v, 255);
    }
    return fail(QStringLiteral("\"%1\" is not an aspect ratio (16:9 or 1.778)").arg(text));
}

core::Result<QSize> parseFrameSize(const QString& text) {
    // At most five digits a side means toInt() cannot overflow; the range test below does the
    // rest. The separator may be 'x', 'X' or '*'.
    static const QRegularExpression re(QStringLiteral("^(\\d{1,5})[x*X](\\d{1,5})$"));
    const auto m = re.match(text);
    if (m.hasMatch()) {
        const int w = m.captured(1).toInt();
        const int h = m.captured(2).toInt();
        if (w > 0 && h > 0 && w <= 16384 && h <= 16384)
            return QSize(w, h);
    }
    return fail(QStringLiteral("\"%1\" is not a frame size (width x height)").arg(text));
}

// name is stored as given and takes no part in the parsing. On failure only the error is returned,
// so a caller does not see a half-filled description.
core::Result<InputDescription> parseInputOptions(const QString& name, const QString& text) {
    InputDescription input;
    input.name = name;
    Context ctx;
    ctx.in = &input;
    if (auto st = parseInto(ctx, kIn, text); !st)
        return st.error();
    return input;
}

// Adds to whatever output already holds, so option texts can be applied in layers, with later
// texts overriding earlier ones. After an error, output keeps the changes made up to that point.
core::Status applyOutputOptions(OutputDescription& output, const QString& text) {
    Context ctx;
    ctx.out = &output;
    return parseInto(ctx, kOut, text);
}

core::Result<OutputDescription> parseOutputOptions(const QString& fileName, const QString& text) {
    OutputDescription output;
    output.fileName = fileName;
    if (auto st = applyOutputOptions(output, text); !st)
        return st.error();
    return output;
}

// The input's name and its program-fed sources are left out of the text, so two inputs that differ
// only in these are described alike.
QString describe(const InputDescription& i) {
    QStringList p;
    put(p, "kind",
        i.kind == InputKind::File          ? QStringLiteral("file")
        : i.kind == InputKind::FrameSource ? QStringLiteral("frames")
                                           : QStringLiteral("pcm"));
    putIf(p, "format", i.format);
    putIf(p, "input_type", i.inputType);
    putIf(p, "pix_fmt", i.pixelFormat);
    if (i.width > 0)
        put(p, "size", QStringLiteral("%1x%2").arg(i.width).arg(i.height));
    if (i.frameRate.isValid())
        put(p, "rate", rationalText(i.frameRate));
    putIf(p, "ar", i.sampleRate);
    putIf(p, "ac", i.channels);
    putIf(p, "sample_fmt", i.sampleFormat);
    // Times use -1 as unset, so an explicit "-ss 0" is still shown, as "ss=0".
    putIf(p, "ss", i.startUs, -1);
    putIf(p, "t", i.durationUs, -1);
    putIf(p, "adec", i.audioDecoder);
    putIf(p, "vdec", i.videoDecoder);
    putIf(p, "strict", i.strict);
    if (i.realtime)
        p << QStringLiteral("re");
    return p.join(QStringLiteral("; "));
}

// The file name is not part of the text. Size, rate and aspect appear only when they are usable,
// and the size is judged by its width alone.
QString describe(const OutputDescription& o) {
    QStringList p;
    putIf(p, "format", o.format);
    putIf(p, "vcodec", o.videoCodec);
    putIf(p, "acodec", o.audioCodec);
    if (o.width > 0)
        put(p, "size", QStringLiteral("%1x%2").arg(o.width).arg(o.height));
    if (o.frameRate.isValid())
        put(p, "rate", rationalText(o.frameRate));
    if (o.aspect.isValid())
        put(p, "aspect", QStringLiteral("%1:%2").arg(o.aspect.num).arg(o.aspect.den));
    putIf(p, "b:v", o.videoBitRate);
    putIf(p, "b:a", o.audioBitRate);
    putIf(p, "minrate", o.minRate);
    putIf(p, "maxrate", o.maxRate);
    putIf(p, "bufsize", o.bufSize);
    putIf(p, "ac", o.channels);
    putIf(p, "ar", o.sampleRate);
    putIf(p, "sample_fmt", o.sampleFormat);
    putIf(p, "pix_fmt", o.pixelFormat);
    if (o.videoQuality >= 0)
        put(p, "q:v", QString::number(o.videoQuality));
    putIf(p, "t", o.durationUs, -1);
    putIf(p, "ss", o.startUs, -1);
    putIf(p, "vf", o.videoFilters);
    if (o.noVideo)
        p << QStringLiteral("vn");
    if (o.noAudio)
        p << QStringLiteral("an");
    if (o.noSubtitles)
        p << QStringLiteral("sn");
    if (!o.maps.isEmpty()) {
        QStringList maps;
        // Each map is written in the syntax parseMap() reads, in the order the options came, for
        // example "0:v,0:a:1".
        for (const StreamMap& m : o.maps) {
            QString s = QString::number(m.input);
            if (!m.type.isNull())
                s += QLatin1Char(':') + m.type;
            if (m.index >= 0)
                s += QLatin1Char(':') + QString::number(m.index);
            maps << s;
        }
        put(p, "map", maps.join(QLatin1Char(',')));
    }
    putIf(p, "vol", o.volume, 256);
    putIf(p, "async", o.audioSync);
    putIf(p, "threads", o.threads);
    putIf(p, "target", o.target);
    putIf(p, "tag:v", o.videoTag);
    putIf(p, "vopts", optionsText(o.videoOptions));
    putIf(p, "aopts", optionsText(o.audioOptions));
    return p.join(QStringLiteral("; "));
}

} // namespace media
