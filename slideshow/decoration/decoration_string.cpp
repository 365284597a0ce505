/*
 * Turns the stored decoration strings into lists of entries and back. On reading, a string is cut
 * at its entry markers, and each body is split into fields whose number decides which optional
 * values are read and which keep a default. On writing, the fields go out in the same order, after
 * caption texts and font names have lost the sequences that would be read as markers. Position
 * alone identifies a field, so a change to a parser needs the matching change in its writer. No
 * state is kept between calls.
 */
#include "slideshow/decoration/decoration_string.h"

#include <QStringList>

#include <algorithm>
#include <limits>
#include <optional>

namespace decoration {

namespace {

const QString kEntryMarker = QStringLiteral("|%|");
const QString kTextEnd = QStringLiteral("|&|");

// An entry between cutting and field parsing: the flag is already decoded and the body no longer
// holds it.
struct RawEntry {
    bool enabled = false;
    QString body;
};

// Cuts a string into entries at every "|%|". Text before the first marker belongs to no entry
// and is dropped.
std::vector<RawEntry> splitEntries(const QString& text) {
    std::vector<RawEntry> out;
    qsizetype pos = text.indexOf(kEntryMarker);
    while (pos >= 0) {
        const qsizetype start = pos + kEntryMarker.size();
        const qsizetype next = text.indexOf(kEntryMarker, start);
        // A length of -1 takes the rest of the string, which is how the last entry ends.
        // "|%|1&a|%|0&b" gives an enabled body "a" and a disabled body "b".
        const QString entry = text.mid(start, next < 0 ? -1 : next - start);
        RawEntry raw;
        raw.enabled = entry.startsWith(QLatin1String("1&"));
        // Two characters go when the second is "&", whatever the flag was; otherwise just the
        // first goes, so a flag without its "&" does not swallow a character of the body.
        if (entry.size() >= 2 && entry[1] == QLatin1Char('&'))
            raw.body = entry.mid(2);
        else
            raw.body = entry.mid(1);
        out.push_back(std::move(raw));
        pos = next;
    }
    return out;
}

// The whole string must be a number: "12px" and an empty field give nothing, not 12 or 0.
std::optional<int64_t> toInt64(const QString& s) {
    bool ok = false;
    const qlonglong v = s.toLongLong(&ok, 10);
    if (!ok)
        return std::nullopt;
    return static_cast<int64_t>(v);
}

// Goes through 64 bits so that a number too large for int, such as 3000000000, is reported as
// unreadable and does not wrap.
std::optional<int> toInt(const QString& s) {
    const auto v = toInt64(s);
    if (!v || *v < std::numeric_limits<int>::min() || *v > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(*v);
}

// A field read as exactly one decimal digit (its first character).
std::optional<int> firstDigit(const QString& s) {
    // isDigit() also accepts the digits of other scripts, so the upper bound keeps the subtraction
    // below within 0 to 9.
    if (s.isEmpty() || !s[0].isDigit() || s[0].unicode() > '9')
        return std::nullopt;
    return s[0].unicode() - '0';
}

int clampTo(int v, int lo, int hi) {
    return std::clamp(v, lo, hi);
}

// Resets the entry first, so no half-read values survive beside the reason. That also resets
// enabled to true, which is why the callers set the flag again afterwards.
void markInvalid(CaptionEntry& e, const QString& body, QString why) {
    e = CaptionEntry{};
    e.valid = false;
    e.problem = std::move(why);
    e.rawBody = body;
}

void markInvalid(PictureEntry& e, const QString& body, QString why) {
    e = PictureEntry{};
    e.valid = false;
    e.problem = std::move(why);
    e.rawBody = body;
}

// Indexed by the field number given to fail(), so the order must match the stored order of the
// nine required fields.
const char* const kCaptionFieldNames[] = {"left",       "top",        "font name",
                                          "size",       "outline",    "start colour",
                                          "end colour", "font style", "gradient direction"};

CaptionEntry parseCaptionBody(const QString& body, bool enabled) {
    CaptionEntry e;
    // The first end marker closes the text; "&" on its own before it is ordinary text.
    const qsizetype textEnd = body.indexOf(kTextEnd);
    if (textEnd < 0) {
        markInvalid(e, body, QStringLiteral("caption text has no end marker"));
        e.enabled = enabled;
        return e;
    }
    e.text = body.left(textEnd);
    const QStringList f = body.mid(textEnd + kTextEnd.size()).split(QLatin1Char('&'));
    const qsizetype n = f.size();
    // Returns a copy of the entry it has just marked, so the parser can leave with "return
    // fail(i)".
    auto fail = [&](int field) {
        markInvalid(e, body,
                    QStringLiteral("caption field \"%1\" is missing or not a number")
                        .arg(QLatin1String(kCaptionFieldNames[field])));
        e.enabled = enabled;
        return e;
    };
    // The count is checked before any value is read, which makes f[0] to f[8] valid below. With
    // three fields present, the entry is reported for field 3, "size", even if "left" is
    // unreadable too.
    for (int i = 0; i < 9; ++i) {
        if (i >= n)
            return fail(i);
    }
    const auto left = toInt(f[0]);
    if (!left)
        return fail(0);
    const auto top = toInt(f[1]);
    if (!top)
        return fail(1);
    const auto size = toInt(f[3]);
    if (!size)
        return fail(3);
    const auto outline = toInt(f[4]);
    if (!outline)
        return fail(4);
    // Colours stay in 64 bits: a system colour such as 0xFF000000 is 4278190080, which toInt()
    // would refuse.
    const auto c1 = toInt64(f[5]);
    if (!c1)
        return fail(5);
    const auto c2 = toInt64(f[6]);
    if (!c2)
        return fail(6);
    const auto style = firstDigit(f[7]);
    if (!style)
        return fail(7);
    const auto direction = firstDigit(f[8]);
    if (!direction)
        return fail(8);

    e.enabled = enabled;
    e.left = *left;
    e.top = *top;
    e.fontName = f[2];
    // Out-of-range numbers are pulled to the nearest limit and do not invalidate the entry: a size
    // of 2000 becomes 999, and 0 becomes 5.
    e.fontSize = clampTo(*size, kMinFontSize, kMaxFontSize);
    e.outline = clampTo(*outline, 0, kMaxTextOutline);
    e.startColour = *c1;
    e.endColour = *c2;
    e.fontStyle = *style;
    e.gradientDirection = *direction;
    // Later fields are optional: older entries stop early, and a present field that is no
    // number takes its default.
    if (n > 9)
        e.alpha = clampTo(toInt(f[9]).value_or(100), 0, kMaxPercent);
    if (n > 10)
        e.textDirection = f[10].startsWith(QLatin1Char('1')) ? 1 : 0;
    if (n > 11)
        e.rotation = toInt(f[11]).value_or(0);
    if (n > 12)
        e.box = f[12].startsWith(QLatin1Char('1'));
    if (n > 13)
        e.boxColour = toInt64(f[13]).value_or(0);
    if (n > 14)
        e.boxBorder = clampTo(toInt(f[14]).value_or(4), 0, kMaxBoxBorder);
    if (n > 15) {
        // The animation numbers hang off the 17th field; "@" anywhere earlier (in the text or
        // the font name) is plain text.
        const QStringList tail = f[15].split(QLatin1Char('@'));
        // split() returns at least one part, so tail[0] exists even for an empty field. "50@18"
        // gives a box opacity of 50, enter effect 18 and, as no third part follows, exit effect
        // 17.
        e.boxAlpha = clampTo(toInt(tail[0]).value_or(50), 0, kMaxPercent);
        if (tail.size() > 1) {
            e.hasEffects = true;
            e.enterEffect = toInt(tail[1]).value_or(16);
            e.exitEffect = tail.size() > 2 ? toInt(tail[2]).value_or(17) : 17;
        }
    }
    return e;
}

PictureEntry parsePictureBody(const QString& body, bool enabled) {
    PictureEntry e;
    const qsizetype pathEnd = body.indexOf(kTextEnd);
    if (pathEnd < 0) {
        markInvalid(e, body, QStringLiteral("picture path has no end marker"));
        e.enabled = enabled;
        return e;
    }
    e.path = body.left(pathEnd);
    const QStringList f = body.mid(pathEnd + kTextEnd.size()).split(QLatin1Char('&'));
    const qsizetype n = f.size();
    auto fail = [&](const char* field) {
        markInvalid(e, body,
                    QStringLiteral("picture field \"%1\" is missing or not a number")
                        .arg(QLatin1String(field)));
        e.enabled = enabled;
        return e;
    };
    const char* const names[] = {"left", "top", "width per cent", "height per cent"};
    std::optional<int> v[4];
    for (int i = 0; i < 4; ++i) {
        // The bound is tested first, so f[i] is not touched when the field is missing. The value
        // is stored inside the condition, and all four hold a number once the loop is done.
        if (i >= n || !(v[i] = toInt(f[i])))
            return fail(names[i]);
    }
    e.enabled = enabled;
    e.left = *v[0];
    e.top = *v[1];
    e.widthPercent = clampTo(*v[2], kMinScalePercent, kMaxScalePercent);
    e.heightPercent = clampTo(*v[3], kMinScalePercent, kMaxScalePercent);
    if (n == 5) {
        // In the five-field form the opacity is the last field and must be a number.
        const auto alpha = toInt(f[4]);
        if (!alpha)
            return fail("alpha");
        e.alpha = clampTo(*alpha, 0, kMaxPercent);
    } else if (n > 5) {
        // With more than five fields, an unreadable opacity becomes 100 and the entry stays valid.
        e.alpha = clampTo(toInt(f[4]).value_or(100), 0, kMaxPercent);
    }
    if (n > 5)
        e.rotation = toInt(f[5]).value_or(0);
    if (n > 6)
        e.flip = toInt(f[6]).value_or(0);
    // A missing shape and an unreadable one differ: seven fields give the legacy shape 8, while an
    // eighth field that is no number gives 0. The outline width follows the same pattern one field
    // later, with 20 and 0.
    e.shape = n > 7 ? toInt(f[7]).value_or(0) : kLegacyPictureShape;
    e.outlineWidth =
        n > 8 ? clampTo(toInt(f[8]).value_or(0), 0, kMaxPictureOutline) : kLegacyPictureOutline;
    e.outlineColour = n > 9 ? toInt64(f[9]).value_or(16777215) : 16777215;
    return e;
}

QString removeAll(QString s, const QString& what) {
    // Removing one marker can join two halves into a new one ("||%|%|"), so repeat.
    while (s.contains(what))
        s.remove(what);
    return s;
}

QString flagged(bool enabled, const QString& body) {
    return kEntryMarker + (enabled ? QStringLiteral("1&") : QStringLiteral("0&")) + body;
}

} // namespace

// The text is stored directly in front of "|&|", so its end matters as well: "a|&" would become
// "a|&|&|" and be read back as "a" with a stray first field. Passes repeat until one changes
// nothing, so sanitizing a stored text again leaves it as it is.
QString sanitizeCaptionText(const QString& text) {
    QString s = text;
    s.remove(QLatin1Char('\r'));
    s.remove(QLatin1Char('\n'));
    for (;;) {
        const QString before = s;
        s = removeAll(removeAll(s, kEntryMarker), kTextEnd);
        while (s.endsWith(QLatin1String("|&")) || s.endsWith(QLatin1String("|%")))
            s.chop(2);
        if (s == before)
            return s;
    }
}

QString sanitizeFontName(const QString& name) {
    QString s = name;
    // "&" has to go first, because its removal can create an entry marker: "|&%|" turns into
    // "|%|", which the next step then removes.
    s.remove(QLatin1Char('&'));
    return removeAll(s, kEntryMarker);
}

// A path is tested and not altered, since a changed path would name another file.
bool isStorablePath(const QString& path) {
    return !path.contains(kEntryMarker) && !path.contains(kTextEnd) &&
           !path.endsWith(QLatin1String("|&")) && !path.endsWith(QLatin1String("|%"));
}

// Looks at the raw string without parsing it, so an enabled entry whose body turns out invalid
// counts too.
bool hasEnabledEntry(const QString& text) {
    return text.contains(QLatin1String("|%|1&"));
}

std::vector<CaptionEntry> parseCaptions(const QString& text) {
    std::vector<CaptionEntry> out;
    for (const RawEntry& raw : splitEntries(text))
        out.push_back(parseCaptionBody(raw.body, raw.enabled));
    return out;
}

std::vector<PictureEntry> parsePictures(const QString& text) {
    std::vector<PictureEntry> out;
    for (const RawEntry& raw : splitEntries(text))
        out.push_back(parsePictureBody(raw.body, raw.enabled));
    return out;
}

// The order of the fields must match the indices in parseCaptionBody(). Optional fields are
// written even if the entry was read without them.
QString writeCaptionBody(const CaptionEntry& e) {
    if (!e.valid)
        return e.rawBody;
    const QChar amp = QLatin1Char('&');
    QString s = sanitizeCaptionText(e.text) + kTextEnd;
    s += QString::number(e.left) + amp;
    s += QString::number(e.top) + amp;
    s += sanitizeFontName(e.fontName) + amp;
    s += QString::number(e.fontSize) + amp;
    s += QString::number(e.outline) + amp;
    s += QString::number(e.startColour) + amp;
    s += QString::number(e.endColour) + amp;
    // Style and direction are held to one digit because the reader takes just the first character:
    // 12 would come back as 1.
    s += QString::number(std::clamp(e.fontStyle, 0, 9)) + amp;
    s += QString::number(std::clamp(e.gradientDirection, 0, 9)) + amp;
    s += QString::number(e.alpha) + amp;
    s += QString::number(e.textDirection == 1 ? 1 : 0) + amp;
    s += QString::number(e.rotation) + amp;
    s += (e.box ? QStringLiteral("1") : QStringLiteral("0")) + amp;
    s += QString::number(e.boxColour) + amp;
    s += QString::number(e.boxBorder) + amp;
    s += QString::number(e.boxAlpha);
    // The effects join the box opacity field with "@" and no "&", since the reader looks for them
    // by splitting that same field.
    if (e.hasEffects) {
        s += QLatin1Char('@') + QString::number(e.enterEffect);
        s += QLatin1Char('@') + QString::number(e.exitEffect);
    }
    return s;
}

// The path is copied as it stands, so a direct caller has to check isStorablePath() first, as
// writePictures() does.
QString writePictureBody(const PictureEntry& e) {
    if (!e.valid)
        return e.rawBody;
    const QChar amp = QLatin1Char('&');
    QString s = e.path + kTextEnd;
    s += QString::number(e.left) + amp;
    s += QString::number(e.top) + amp;
    s += QString::number(e.widthPercent) + amp;
    s += QString::number(e.heightPercent) + amp;
    s += QString::number(e.alpha) + amp;
    s += QString::number(e.rotation) + amp;
    s += QString::number(e.flip) + amp;
    s += QString::number(e.shape) + amp;
    s += QString::number(e.outlineWidth) + amp;
    s += QString::number(e.outlineColour);
    return s;
}

QString writeCaptions(const std::vector<CaptionEntry>& entries) {
    QString out;
    for (const CaptionEntry& e : entries)
        out += flagged(e.enabled, writeCaptionBody(e));
    return out;
}

core::Result<QString> writePictures(const std::vector<PictureEntry>& entries) {
    QString out;
    for (const PictureEntry& e : entries) {
        // One path that cannot be stored fails the whole list, and no partial string is returned.
        // Invalid entries skip the test because their raw body is written, not their path.
        if (e.valid && !isStorablePath(e.path))
            return core::fail(
                QStringLiteral("the picture path \"%1\" holds a marker of the stored form")
                    .arg(e.path));
        out += flagged(e.enabled, writePictureBody(e));
    }
    return out;
}

} // namespace decoration
