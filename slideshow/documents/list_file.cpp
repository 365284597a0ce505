/*
 * Turns a slide or music list into INI text and back, with one table of keys driving both
 * directions for the items. Opening takes two steps in this order: parseListFile reads values from
 * the bytes alone, then resolveListFile completes paths, looks for the files and fonts, and turns
 * stored picture geometry upright. Saving goes through writeListFile, which writes a version
 * section, a numbered section per item that still has its file, and for picture lists the
 * show-wide sections. Missing files are gathered as messages beside the result, while a failing
 * media sink ends the save. The defaults used for leaving keys out on writing must match the
 * fallbacks used on reading, since an absent key is the only trace of a default value.
 */
#include "slideshow/documents/list_file.h"

#include "platform/ini/ini_document.h"
#include "platform/ini/ini_file.h"
#include "slideshow/decoration/decoration_string.h"
#include "slideshow/render/slide/stored_orientation.h"
#include "slideshow/storyboard/upright_reader.h"

#include <QFileInfo>
#include <QImageReader>

#include <cmath>
#include <variant>

namespace documents {

namespace {

using storyboard::MyRec;

// readItem looks for this exact spelling inside an item's Id to tell pictures from other items.
// Changing it would make stored pictures read as vtButton.
constexpr auto kPictureMarker = u"Pictrues";
// Stands for the folder of the list file in the complete form: storeImages puts it before each
// copied name, and resolveImages swaps it for the real folder.
constexpr auto kStoredHere = u"|Z:|";
// Fallback when key 7 is absent. The table row for key 7 holds the same 3e6 as the value left out
// on writing, so the two have to change together; the same goes for the next constant and key 8.
constexpr std::int64_t kDefaultPictureDelayUs = 3'000'000;
constexpr std::int64_t kDefaultTransitionDelayUs = 1'000'000;
const QString kDefaultFont = QStringLiteral("Tahoma");

// ---- value texts ----------------------------------------------------------------------

QString numberText(double v) {
    // Fifteen significant digits keep 0.1 as "0.1", but may drop the last bits of a double:
    // 1.7777777777777777 is written as 1.77777777777778.
    return QString::number(v, 'g', 15);
}
QString boolText(bool v) {
    return v ? QStringLiteral("1") : QStringLiteral("0");
}

// A text that ini::parseDouble refuses gets a second try as a whole number. An empty result lets
// the caller choose its own fallback.
std::optional<double> readDouble(const QString& text) {
    if (const std::optional<double> d = ini::parseDouble(text))
        return d;
    bool ok = false;
    const qlonglong l = text.trimmed().toLongLong(&ok);
    if (ok)
        return double(l);
    return std::nullopt;
}

// Whole numbers are tried first so that 64-bit values beyond 2^53 keep all their digits, which a
// trip through double would lose. Other numbers are cut toward zero: "2.9" gives 2 and "-2.9"
// gives -2.
std::int64_t readInt64(const QString& text, std::int64_t fallback) {
    bool ok = false;
    const qlonglong l = text.trimmed().toLongLong(&ok);
    if (ok)
        return l;
    const std::optional<double> d = readDouble(text);
    // Converting a double outside the 64-bit range, or a NaN, to an integer is undefined in C++.
    // 9.2e18 lies just under the limit of about 9.223e18.
    if (!d || !std::isfinite(*d) || std::fabs(*d) > 9.2e18)
        return fallback;
    return std::int64_t(std::trunc(*d));
}

// ---- the item table -------------------------------------------------------------------

using Member = std::variant<QString MyRec::*, std::int32_t MyRec::*, std::uint8_t MyRec::*,
                            std::int64_t MyRec::*, bool MyRec::*, double MyRec::*>;

// Consulted by writeItem only. Leaving a key out under NotDefault or VideoDefault loses nothing,
// because readItem starts each member from the same table default.
enum class When {
    NotDefault,   // written when the value differs from the default
    Always,       // written always
    VideoDefault, // video items, when not the default
    VideoAlways,  // video items, always
    MusicAlways,  // the music list, always
    WithCut,      // with key 62 when the crop is set
};

// What a value needs beyond its C++ type. writeItem acts on the file, delay and picture kinds;
// readItem uses the kind to skip keys and to find the frame width. Path and font checks on opening
// go by member name in resolveListFile, so a new row of such a kind needs a line there as well.
enum class Kind {
    Plain,
    Id,         // key 3
    File,       // key 5: the item's file
    FileCopy,   // key 6: the second path, never read
    Delay,      // keys 7 and 8: floats read truncated, seconds in old files
    Transition, // key 9: 0 reads as 1
    Unread,     // keys 15 to 17: written, not read
    Border,     // key 34: a file
    Lyrics,     // key 15: a file, not read
    Images,     // key 41: added pictures
    Captions,   // keys 40 and 57: caption strings, fonts checked
    FrameWidth, // key 54
    Cut,        // key 62
};

// One key of an item section. The member's type decides which default counts: textDefault for a
// QString, numberDefault for everything else.
struct Field {
    int key;
    Member member;
    // Compared with == after the member is converted to double, so a default used for leaving a
    // key out should be a value that double holds exactly, as 3e6 and 151 are.
    double numberDefault;
    const char16_t* textDefault;
    When when;
    Kind kind;
};

// In the order the writer writes them.
const std::vector<Field>& fields() {
    // Row order shapes the written text alone, since reading looks each key up by number. A member
    // without a row is neither saved nor restored by the table loops.
    static const std::vector<Field> table = {
        {1, &MyRec::Text, 0, u"", When::NotDefault, Kind::Plain},
        {2, &MyRec::ImageIndex, 0, nullptr, When::NotDefault, Kind::Plain},
        {3, &MyRec::Id, 0, u"", When::Always, Kind::Id},
        {5, &MyRec::OriginalImageFileName, 0, u"", When::Always, Kind::File},
        {6, &MyRec::ImageFileName, 0, u"", When::Always, Kind::FileCopy},
        {7, &MyRec::PictureDelay, 3e6, nullptr, When::NotDefault, Kind::Delay},
        {8, &MyRec::TransitionDelay, 1e6, nullptr, When::NotDefault, Kind::Delay},
        {9, &MyRec::TransitionID, 1, nullptr, When::NotDefault, Kind::Transition},
        {10, &MyRec::ImageSizeW, 1, nullptr, When::Always, Kind::Plain},
        {11, &MyRec::ImageSizeH, 1, nullptr, When::Always, Kind::Plain},
        {12, &MyRec::MusicDuration, 0, nullptr, When::NotDefault, Kind::Plain},
        {13, &MyRec::ImageFormat, 0, u"", When::NotDefault, Kind::Plain},
        {14, &MyRec::MusicFormat, 0, u"", When::NotDefault, Kind::Plain},
        {15, &MyRec::LrcFileName, 0, u"", When::NotDefault, Kind::Lyrics},
        {16, &MyRec::LrcDelayTime, 0, nullptr, When::NotDefault, Kind::Unread},
        {17, &MyRec::LrcFileNameText, 0, u"", When::Always, Kind::Unread},
        {40, &MyRec::AddTexts, 0, u"", When::NotDefault, Kind::Captions},
        {41, &MyRec::AddImages, 0, u"", When::NotDefault, Kind::Images},
        {43, &MyRec::hasAddImage, 0, nullptr, When::NotDefault, Kind::Plain},
        {34, &MyRec::AddEdgeImage, 0, u"", When::NotDefault, Kind::Border},
        {36, &MyRec::FlipHorizontal, 0, nullptr, When::NotDefault, Kind::Plain},
        {37, &MyRec::FlipVertical, 0, nullptr, When::NotDefault, Kind::Plain},
        {38, &MyRec::Rotate, 0, nullptr, When::NotDefault, Kind::Plain},
        {39, &MyRec::beEdited, 0, nullptr, When::NotDefault, Kind::Plain},
        {44, &MyRec::LrcTextProperty, 0, u"", When::NotDefault, Kind::Plain},
        {45, &MyRec::PushPullLen, 0, nullptr, When::NotDefault, Kind::Plain},
        {46, &MyRec::LenDirection, 0, nullptr, When::NotDefault, Kind::Plain},
        {47, &MyRec::isVideo, 0, nullptr, When::NotDefault, Kind::Plain},
        {48, &MyRec::VideoFrameRate, 0, nullptr, When::NotDefault, Kind::Plain},
        {49, &MyRec::hasAudio, 0, nullptr, When::NotDefault, Kind::Plain},
        {50, &MyRec::keepAudio, 0, nullptr, When::NotDefault, Kind::Plain},
        {51, &MyRec::Volume, 100, nullptr, When::VideoDefault, Kind::Plain},
        {52, &MyRec::Volume0, 50, nullptr, When::VideoDefault, Kind::Plain},
        {53, &MyRec::AspectRatio, 1.7777777777777777, nullptr, When::VideoAlways, Kind::Plain},
        {54, &MyRec::LrcFrameWidth, 0, u"", When::MusicAlways, Kind::FrameWidth},
        {55, &MyRec::AudioPaused, 0, nullptr, When::NotDefault, Kind::Plain},
        {56, &MyRec::ImageEfect, 0, nullptr, When::NotDefault, Kind::Plain},
        {57, &MyRec::VideoAddTexts, 0, u"", When::NotDefault, Kind::Captions},
        {58, &MyRec::LineMode, 0, nullptr, When::NotDefault, Kind::Plain},
        {59, &MyRec::VideoRotateMode, 0, nullptr, When::NotDefault, Kind::Plain},
        {60, &MyRec::VideoShowEdge, 0, nullptr, When::NotDefault, Kind::Plain},
        {61, &MyRec::VideoShowLogo, 1, nullptr, When::NotDefault, Kind::Plain},
        {62, &MyRec::CutImageMode, -1, nullptr, When::WithCut, Kind::Cut},
        {63, &MyRec::CutX, 0, nullptr, When::WithCut, Kind::Plain},
        {64, &MyRec::CutY, 0, nullptr, When::WithCut, Kind::Plain},
        {65, &MyRec::CutWidth, 0, nullptr, When::WithCut, Kind::Plain},
        {66, &MyRec::CutHeight, 0, nullptr, When::WithCut, Kind::Plain},
        {67, &MyRec::SpaceToBotton, 0, nullptr, When::NotDefault, Kind::Plain},
        {68, &MyRec::SpaceToLeftAndRight, 0, nullptr, When::NotDefault, Kind::Plain},
        {69, &MyRec::SpaceLines, 0, nullptr, When::NotDefault, Kind::Plain},
        {70, &MyRec::PinYinFontName, 0, u"Tahoma", When::NotDefault, Kind::Plain},
        {71, &MyRec::PinYinFontStyle, 1, nullptr, When::NotDefault, Kind::Plain},
        {72, &MyRec::PinYinFontSize, 14, nullptr, When::NotDefault, Kind::Plain},
        {73, &MyRec::VideoAudioDuration, 0, nullptr, When::NotDefault, Kind::Plain},
        {74, &MyRec::VideoAudioChannels, 2, nullptr, When::NotDefault, Kind::Plain},
        {75, &MyRec::NeedConvert, 0, nullptr, When::NotDefault, Kind::Plain},
        {76, &MyRec::isVariableFrameRate, 0, nullptr, When::NotDefault, Kind::Plain},
        {77, &MyRec::hasConvertedFileName, 0, u"", When::NotDefault, Kind::Plain},
        {78, &MyRec::VideoBufferFileName, 0, u"", When::NotDefault, Kind::Plain},
        {79, &MyRec::TextTransitionMode, 0, nullptr, When::NotDefault, Kind::Plain},
        {80, &MyRec::VideoRotateNeeded, 0, nullptr, When::NotDefault, Kind::Plain},
        {81, &MyRec::VideoAddEffect, 151, nullptr, When::NotDefault, Kind::Plain},
    };
    return table;
}

// The visit hands over a typed member pointer, so a single lambda covers the table's member types.
// Integers are widened to qlonglong first, which makes a byte member holding 65 print as "65" and
// not as the character "A".
QString valueText(const MyRec& rec, const Member& member) {
    return std::visit(
        [&rec](auto m) -> QString {
            using T = std::remove_cvref_t<decltype(rec.*m)>;
            if constexpr (std::is_same_v<T, QString>)
                return rec.*m;
            else if constexpr (std::is_same_v<T, bool>)
                return boolText(rec.*m);
            else if constexpr (std::is_same_v<T, double>)
                return numberText(rec.*m);
            else
                return QString::number(qlonglong(rec.*m));
        },
        member);
}

// Tells writeItem that a key may be left out; setDefault has to produce exactly what this accepts.
bool isDefault(const MyRec& rec, const Field& f) {
    return std::visit(
        [&](auto m) -> bool {
            using T = std::remove_cvref_t<decltype(rec.*m)>;
            // Qt treats a null and an empty QString as equal, so both count as the default u"".
            if constexpr (std::is_same_v<T, QString>)
                return rec.*m == QString::fromUtf16(f.textDefault);
            else
                return double(rec.*m) == f.numberDefault;
        },
        f.member);
}

// Sets the member from text; a text that does not read as the member's type leaves it.
void setFromText(MyRec& rec, const Member& member, const QString& text) {
    std::visit(
        [&](auto m) {
            using T = std::remove_cvref_t<decltype(rec.*m)>;
            if constexpr (std::is_same_v<T, QString>) {
                rec.*m = text;
            } else if constexpr (std::is_same_v<T, double>) {
                // An unreadable number changes nothing here, which leaves the default that
                // readItem set just before.
                if (const std::optional<double> d = readDouble(text))
                    rec.*m = *d;
            } else if constexpr (std::is_same_v<T, bool>) {
                // Any readable number other than 0 is true, so "2" is true; a text that is no
                // number gives false, whatever the member held before.
                rec.*m = readInt64(text, 0) != 0;
            } else {
                // The member's present value is the fallback for unreadable text. The cast then
                // keeps the low bits for narrower members: 300 put into a byte member becomes 44.
                rec.*m = T(readInt64(text, std::int64_t(rec.*m)));
            }
        },
        member);
}

// Counterpart of isDefault: gives a member the value that an absent key stands for.
void setDefault(MyRec& rec, const Field& f) {
    std::visit(
        [&](auto m) {
            using T = std::remove_cvref_t<decltype(rec.*m)>;
            if constexpr (std::is_same_v<T, QString>)
                rec.*m = f.textDefault ? QString::fromUtf16(f.textDefault) : QString();
            else if constexpr (std::is_same_v<T, bool>)
                rec.*m = f.numberDefault != 0;
            else
                rec.*m = T(f.numberDefault);
        },
        f.member);
}

// ---- writing the text -------------------------------------------------------------------

// Builds the INI text section by section: one pass, no lookups.
class TextBuilder {
public:
    void section(const QString& name) {
        m_text += QLatin1Char('[') + name + QStringLiteral("]\r\n");
    }
    // Takes any text and makes it fit the one-line "key=value" form.
    void key(int key, const QString& value) {
        QString v = value;
        // A line break inside a value would end the line early and let the rest be read as further
        // keys or sections, so both characters are dropped, not escaped.
        v.remove(QLatin1Char('\r'));
        v.remove(QLatin1Char('\n'));
        // Quotes protect what a reader would otherwise trim or strip: a value with a blank at
        // either end, or one already wrapped in a matching pair. " a" with its leading blank is
        // written inside quotes, and a value that has its own pair gets a second one around it.
        const bool blankEnd =
            !v.isEmpty() && (v.front().isSpace() || v.back().isSpace() || quoted(v));
        m_text += QString::number(key) + QLatin1Char('=') +
                  (blankEnd ? QLatin1Char('"') + v + QLatin1Char('"') : v) + QStringLiteral("\r\n");
    }
    // For keys that are not numbers, as "v" in the version section. The value goes out exactly as
    // given, with no quoting and no removal of line breaks.
    void rawKey(const QString& key, const QString& value) {
        m_text += key + QLatin1Char('=') + value + QStringLiteral("\r\n");
    }
    void append(const TextBuilder& other) { m_text += other.m_text; }
    const QString& text() const { return m_text; }

private:
    static bool quoted(const QString& v) {
        // The length check keeps a lone quote character from counting as both ends of a pair.
        return v.size() >= 2 && (v.front() == u'"' || v.front() == u'\'') && v.back() == v.front();
    }
    QString m_text;
};

// Added pictures with each file stored beside the list file: "|Z:|" + name.
core::Result<QString> storeImages(const QString& text, MediaSink& sink, const FileQuery& query,
                                  QStringList& problems) {
    std::vector<decoration::PictureEntry> entries = decoration::parsePictures(text);
    std::vector<decoration::PictureEntry> kept;
    for (decoration::PictureEntry& e : entries) {
        // A picture whose file is gone is reported and left out; the remaining ones are still
        // stored.
        if (!query.exists(e.path)) {
            problems << missingOnSaveMessage(e.path);
            continue;
        }
        // A failing copy ends the whole save, unlike a missing file, because the list would
        // otherwise name a file that is not beside it.
        const core::Result<QString> name = sink.store(e.path);
        if (!name.ok())
            return core::fail(name.errorText());
        // With a stored name of "a.png" the entry's path becomes "|Z:|a.png", which no longer
        // depends on where the document is unpacked.
        e.path = QString::fromUtf16(kStoredHere) + name.value();
        if (!e.valid)
            e.rawBody.clear();
        kept.push_back(e);
    }
    return decoration::writePictures(kept);
}

// Added pictures without the entries whose file is gone (settings form).
QString keepExistingImages(const QString& text, const FileQuery& query, QStringList& problems,
                           bool onOpen, bool bareNames) {
    // Parses the entries, asks for each file and reports the missing ones. onOpen picks the
    // wording of the message, and bareNames shortens the path shown in it to the file name.
    if (text.isEmpty())
        return text;
    std::vector<decoration::PictureEntry> entries = decoration::parsePictures(text);
    std::vector<decoration::PictureEntry> kept;
    bool dropped = false;
    for (const decoration::PictureEntry& e : entries) {
        if (query.exists(e.path)) {
            kept.push_back(e);
            continue;
        }
        dropped = true;
        const QString shown = bareNames ? QFileInfo(e.path).fileName() : e.path;
        problems << (onOpen ? missingOnOpenMessage(shown) : missingOnSaveMessage(shown));
    }
    // With nothing dropped the original string goes back untouched, so an intact value is not
    // reformatted by a parse and write round.
    if (!dropped)
        return text;
    const core::Result<QString> written = decoration::writePictures(kept);
    // If the shortened list cannot be written, the result is an empty string, meaning no added
    // pictures.
    return written.ok() ? written.value() : QString();
}

// A file key's value: the path as it stands, or in the complete form the copy's bare name.
core::Result<QString> storeFile(const QString& path, SaveMode mode, MediaSink* sink) {
    // The sink is used in the complete form only, so other modes may pass null. An empty path is
    // returned as it is, without asking the sink to copy anything.
    if (mode != SaveMode::Complete || path.isEmpty())
        return path;
    return sink->store(path);
}

// Gathers the members that a picture's stored orientation affects. applyOriented puts them back
// after the conversion, so a field added to one belongs in the other.
slide::OrientedFields orientedOf(const MyRec& rec) {
    slide::OrientedFields f;
    f.size = QSize(rec.ImageSizeW, rec.ImageSizeH);
    // A crop mode of -1, the table default, means no crop; 0 and above mean that the rectangle
    // counts.
    f.crop = rec.CutImageMode >= 0;
    f.cropRotateMode = rec.CutRotateMode;
    f.cropRect = QRectF(rec.CutX, rec.CutY, rec.CutWidth, rec.CutHeight);
    f.rotate = rec.Rotate;
    f.flipHorizontal = rec.FlipHorizontal;
    f.flipVertical = rec.FlipVertical;
    return f;
}

void applyOriented(MyRec& rec, const slide::OrientedFields& f) {
    rec.ImageSizeW = f.size.width();
    rec.ImageSizeH = f.size.height();
    // Without a crop the rectangle members are left alone. CutImageMode is not written back
    // either, as turning a picture does not change whether it is cropped.
    if (f.crop) {
        rec.CutX = f.cropRect.x();
        rec.CutY = f.cropRect.y();
        rec.CutWidth = f.cropRect.width();
        rec.CutHeight = f.cropRect.height();
    }
    rec.CutRotateMode = std::uint8_t(f.cropRotateMode);
    rec.Rotate = f.rotate;
    rec.FlipHorizontal = f.flipHorizontal;
    rec.FlipVertical = f.flipVertical;
}

// Writes the keys of one item; the caller has already written the section line and made sure that
// the item's file exists. An error comes back only when storing a file or rewriting the added
// pictures fails.
core::Status writeItem(TextBuilder& out, const MyRec& upright, ListKind kind, SaveMode mode,
                       MediaSink* sink, const FileQuery& query, QStringList& problems) {
    // A copy, because the conversion below changes geometry and the caller's record has to stay
    // upright.
    MyRec rec = upright;
    if (!rec.isVideo && kind == ListKind::Pictures) {
        const int orientation = query.orientation(rec.OriginalImageFileName);
        // In EXIF, 1 is the normal position and 2 to 8 are flips and turns. In memory the geometry
        // refers to the upright picture, in the file to the picture as stored, so this has to run
        // before the loop picks up size, crop, turn and flips. resolveListFile does the reverse.
        if (orientation > 1)
            applyOriented(rec, slide::uprightToStored(orientedOf(rec), orientation));
    }
    for (const Field& f : fields()) {
        // A continue in this switch skips the whole field and moves on to the next row; a break
        // lets it be written.
        switch (f.when) {
        case When::NotDefault:
            if (isDefault(rec, f))
                continue;
            break;
        case When::Always:
            break;
        case When::VideoDefault:
            if (!rec.isVideo || isDefault(rec, f))
                continue;
            break;
        case When::VideoAlways:
            if (!rec.isVideo)
                continue;
            break;
        case When::MusicAlways:
            if (kind != ListKind::Music)
                continue;
            break;
        // Keys 62 to 66 come and go together. With a crop set, a CutX of 0 is written too; with
        // mode -1 none of the five appears.
        case When::WithCut:
            if (rec.CutImageMode < 0)
                continue;
            break;
        }
        QString value = valueText(rec, f.member);
        switch (f.kind) {
        case Kind::File: {
            const core::Result<QString> name = storeFile(value, mode, sink);
            if (!name.ok())
                return core::fail(name.errorText());
            value = name.value();
            break;
        }
        case Kind::FileCopy:
            // Opening takes both path members from key 5, so in the complete form the folder
            // marker alone is enough here.
            if (mode == SaveMode::Complete)
                value = QString::fromUtf16(kStoredHere);
            else
                value = rec.OriginalImageFileName.isEmpty() ? value : rec.ImageFileName;
            break;
        case Kind::Delay:
            value = f.key == 7 ? QString::number(rec.PictureDelay)
                               : numberText(double(rec.TransitionDelay));
            break;
        case Kind::Lyrics:
        case Kind::Border:
            // A missing file is reported but the key keeps its full path. On opening, a path
            // beginning with "/" is used as it stands, so the file is found again if it has come
            // back. The value is not empty here, since NotDefault has filtered that out.
            if (!query.exists(value)) {
                problems << missingOnSaveMessage(value);
            } else {
                const core::Result<QString> name = storeFile(value, mode, sink);
                if (!name.ok())
                    return core::fail(name.errorText());
                value = name.value();
            }
            break;
        case Kind::Images:
            if (mode == SaveMode::Complete) {
                const core::Result<QString> stored = storeImages(value, *sink, query, problems);
                if (!stored.ok())
                    return core::fail(stored.errorText());
                value = stored.value();
            } else {
                value = keepExistingImages(value, query, problems, false, false);
            }
            break;
        default:
            break;
        }
        // Reached even when a value has become empty on the way, for instance when every added
        // picture was missing. ShowWriter::images, in contrast, leaves its key out then.
        out.key(f.key, value);
    }
    return core::Status{};
}

// The show-wide sections' file keys: missing files are reported and keep their path.
class ShowWriter {
public:
    ShowWriter(TextBuilder& out, SaveMode mode, MediaSink* sink, const FileQuery& query,
               QStringList& problems)
        : m_out(out), m_mode(mode), m_sink(sink), m_query(query), m_problems(problems) {}

    // An empty path writes no key, which reads back as an empty path.
    core::Status file(int key, const QString& path) {
        if (path.isEmpty())
            return core::Status{};
        QString value = path;
        if (!m_query.exists(path)) {
            m_problems << missingOnSaveMessage(path);
        } else {
            const core::Result<QString> stored = storeFile(path, m_mode, m_sink);
            if (!stored.ok())
                return core::fail(stored.errorText());
            value = stored.value();
        }
        m_out.key(key, value);
        return core::Status{};
    }
    // The key is left out both when there were no pictures and when none of them still exists.
    core::Status images(int key, const QString& text) {
        if (text.isEmpty())
            return core::Status{};
        QString value;
        if (m_mode == SaveMode::Complete) {
            const core::Result<QString> stored = storeImages(text, *m_sink, m_query, m_problems);
            if (!stored.ok())
                return core::fail(stored.errorText());
            value = stored.value();
        } else {
            value = keepExistingImages(text, m_query, m_problems, false, false);
        }
        if (!value.isEmpty())
            m_out.key(key, value);
        return core::Status{};
    }
    void text(int key, const QString& value) {
        if (!value.isEmpty())
            m_out.key(key, value);
    }
    // The key appears only when the flag departs from defaultValue, so each defaultValue must
    // equal the fallback that reading uses for the same key. ShowLogoInHeader, for example, is
    // true in both places.
    void flag(int key, bool value, bool defaultValue) {
        if (value != defaultValue)
            m_out.key(key, boolText(value));
    }
    // Same agreement with the reader as for flag, for instance 1280 and 852 for the custom size
    // and 25.0 for the frame rate.
    void number(int key, double value, double defaultValue) {
        if (value != defaultValue)
            m_out.key(key, numberText(value));
    }

    // Header and trailer share these key numbers, and readShowPart is the matching reader.
    core::Status endPiece(const QString& name, const storyboard::ShowPart& p) {
        m_out.section(name);
        flag(0, p.Add, false);
        number(1, p.Mode, 0);
        if (const core::Status s = file(2, p.File); !s.ok())
            return s;
        text(3, p.Texts);
        if (const core::Status s = images(4, p.Images); !s.ok())
            return s;
        if (const core::Status s = file(5, p.EdgeImage); !s.ok())
            return s;
        // Written as an integer and not through number(), which would limit it to 15 digits.
        if (p.DurationUs != storyboard::kDefaultPartDurationUs)
            m_out.key(7, QString::number(p.DurationUs));
        flag(8, p.Mute, false);
        flag(9, p.CarriedFlag, false);
        // Only Mode 1 carries these two. For other modes readShowPart falls back to 1.778 and
        // 25.0, so whatever the part held is not kept.
        if (p.Mode == 1) {
            m_out.key(10, numberText(p.AspectRatio));
            number(11, p.FrameRate, 25.0);
        }
        return core::Status{};
    }

    // The section names must match the lower-case names in parseListFile. These sections have to
    // follow the items, because the reader accepts them only after a picture item.
    core::Status all(const storyboard::ShowSettings& show) {
        if (const core::Status s = endPiece(QStringLiteral("Header"), show.Header); !s.ok())
            return s;
        if (const core::Status s = endPiece(QStringLiteral("Trailer"), show.Trailer); !s.ok())
            return s;
        m_out.section(QStringLiteral("VFrame"));
        if (const core::Status s = file(0, show.VideoFrameFile); !s.ok())
            return s;
        flag(1, show.AddVideoFrame, false);
        flag(2, show.ShowEdgeInHeader, false);
        flag(3, show.ShowEdgeInTrailer, false);
        m_out.section(QStringLiteral("BG"));
        if (const core::Status s = file(0, show.BGImageFile); !s.ok())
            return s;
        flag(1, show.AddBGImage, false);
        number(2, double(show.BGColor), 0);
        m_out.section(QStringLiteral("Logo"));
        text(11, show.LogoTexts);
        if (const core::Status s = images(21, show.LogoImages); !s.ok())
            return s;
        flag(30, show.ShowLogoInHeader, true);
        flag(31, show.ShowLogoInTrailer, true);
        m_out.section(QStringLiteral("Options"));
        // Keys 0 to 3 are written even when empty or 0: parseListFile records whether 0 and 1 are
        // present, which is a different thing from their value.
        m_out.key(0, QString::number(show.ProfileId));
        m_out.key(1, show.ProfileText);
        m_out.key(2, show.LogoFrameSize);
        m_out.key(3, show.TextFrameSize);
        number(4, show.CustomWidth, 1280);
        number(5, show.CustomHeight, 852);
        const QString sep = QStringLiteral("|_|");
        // Two forms, told apart by the number of separators: caption "A", id 5 and name "b.zvt"
        // give "A|_|5|_|b.zvt", while id 0 gives "A|_|b.zvt". readTemplate relies on this order.
        m_out.key(6, show.TemplateId != 0
                         ? show.TemplateCaption + sep + QString::number(show.TemplateId) + sep +
                               show.TemplateName
                         : show.TemplateCaption + sep + show.TemplateName);
        return core::Status{};
    }

private:
    // The writer holds references, so the text builder, query and problem list must outlive it.
    // The sink is touched in the complete form only.
    TextBuilder& m_out;
    SaveMode m_mode;
    MediaSink* m_sink;
    const FileQuery& m_query;
    QStringList& m_problems;
};

// ---- reading -----------------------------------------------------------------------------

class SectionReader {
public:
    // Typed access to one section. The document is held by reference and has to outlive the
    // reader.
    SectionReader(const ini::IniDocument& doc, const QString& section)
        : m_doc(doc), m_section(section) {}
    std::optional<QString> raw(int key) const {
        return m_doc.value(m_section, QString::number(key));
    }
    QString text(int key, const QString& fallback = {}) const {
        return raw(key).value_or(fallback);
    }
    // The fallback covers an absent key only. A key that is present but unreadable is false, even
    // where the fallback is true.
    bool flag(int key, bool fallback) const {
        const std::optional<QString> v = raw(key);
        return v ? readInt64(*v, 0) != 0 : fallback;
    }
    // Here an absent key and an unreadable value both give the fallback.
    std::int64_t integer(int key, std::int64_t fallback) const {
        const std::optional<QString> v = raw(key);
        return v ? readInt64(*v, fallback) : fallback;
    }
    double number(int key, double fallback) const {
        const std::optional<QString> v = raw(key);
        if (!v)
            return fallback;
        return readDouble(*v).value_or(fallback);
    }

private:
    const ini::IniDocument& m_doc;
    QString m_section;
};

// Cuts a delay toward zero, so "2.7" counts as 2. Infinite, NaN or out-of-range values become 0,
// since casting them would be undefined.
std::int64_t delayUs(double value) {
    if (!std::isfinite(value) || std::fabs(value) > 9.2e18)
        return 0;
    return std::int64_t(std::trunc(value));
}

// Builds an item from its section alone. Paths stay as stored and geometry still refers to the
// stored picture; resolveListFile finishes both.
MyRec readItem(const SectionReader& in, const QString& frameWidthText) {
    MyRec rec;
    for (const Field& f : fields()) {
        // Comes before the skips below so that members whose keys are not read still start from a
        // defined value.
        setDefault(rec, f);
        if (f.kind == Kind::Unread || f.kind == Kind::Lyrics || f.kind == Kind::FileCopy)
            continue;
        if (f.kind == Kind::FrameWidth) {
            // The default comes from the caller and not from the table, whose entry for this key
            // is an empty text.
            rec.LrcFrameWidth = in.text(f.key, frameWidthText);
            continue;
        }
        if (const std::optional<QString> v = in.raw(f.key))
            setFromText(rec, f.member, *v);
    }
    rec.LrcFileName.clear();
    rec.LrcFileNameText.clear();
    rec.LrcDelayTime = 0;
    // These two replace what the loop has set, as delays are read as floating point and then cut.
    rec.PictureDelay = delayUs(in.number(7, double(kDefaultPictureDelayUs)));
    rec.TransitionDelay = delayUs(in.number(8, double(kDefaultTransitionDelayUs)));
    // The picture delay alone decides the unit for both. Keys 7 and 8 holding "5" and "2" become
    // 5,000,000 and 2,000,000; with 7 at "3000000" both stay as they are. An absent key 7 gives
    // the default of 3,000,000, so key 8 is not scaled.
    if (rec.PictureDelay < 100) {
        // Seconds, from an old version.
        rec.PictureDelay *= 1'000'000;
        rec.TransitionDelay *= 1'000'000;
    }
    if (rec.TransitionID == 0)
        rec.TransitionID = 1;
    // Key 6 is skipped above, so the second path starts out equal to the first.
    rec.ImageFileName = rec.OriginalImageFileName;
    // The type has no key of its own and follows from the Id. parseListFile uses it to decide
    // whether show-wide sections count.
    rec.ValueType = rec.Id.contains(QString::fromUtf16(kPictureMarker))
                        ? storyboard::MyValueType::vtNone
                        : storyboard::MyValueType::vtButton;
    return rec;
}

// Each fallback must equal the default at which ShowWriter::endPiece leaves the key out.
storyboard::ShowPart readShowPart(const SectionReader& in) {
    storyboard::ShowPart p;
    p.Add = in.flag(0, false);
    p.Mode = int(in.integer(1, 0));
    p.File = in.text(2);
    p.Texts = in.text(3);
    p.Images = in.text(4);
    p.EdgeImage = in.text(5);
    p.DurationUs = in.integer(7, storyboard::kDefaultPartDurationUs);
    p.Mute = in.flag(8, false);
    p.CarriedFlag = in.flag(9, false);
    p.AspectRatio = in.number(10, 1.778);
    p.FrameRate = in.number(11, 25.0);
    return p;
}

// Splits the text at the separators: "A|_|5|_|b.zvt" gives id 5, "A|_|b.zvt" gives id 0 with the
// name kept, and "A" alone gives a caption with an empty name.
void readTemplate(const QString& text, storyboard::ShowSettings& show) {
    // An absent key arrives here as an empty text and selects the standard template. A saved list
    // does not get here, because the written value contains at least one separator.
    if (text.isEmpty()) {
        show.TemplateCaption = QStringLiteral("ノーマル");
        show.TemplateName = QStringLiteral("F.zvt");
        show.TemplateId = 0;
        return;
    }
    const QString sep = QStringLiteral("|_|");
    const qsizetype first = text.indexOf(sep);
    if (first < 0) {
        show.TemplateCaption = text;
        show.TemplateId = 0;
        show.TemplateName.clear();
        return;
    }
    show.TemplateCaption = text.left(first);
    const QString rest = text.mid(first + sep.size());
    const qsizetype second = rest.indexOf(sep);
    if (second >= 0) {
        // A middle part that is not a number counts as id 0; the name after it is still taken.
        show.TemplateId = ini::parseInt(rest.left(second)).value_or(0);
        show.TemplateName = rest.mid(second + sep.size());
    } else {
        show.TemplateId = 0;
        show.TemplateName = rest;
    }
}

// Decides whether a section is an item. number is overwritten even when the answer is false.
bool isSectionNumber(const QString& name, int& number) {
    bool ok = false;
    number = name.toInt(&ok);
    // The sign tests are needed beside number >= 0: "+1" and "-0" both convert to accepted
    // numbers.
    return ok && number >= 0 && !name.startsWith(u'+') && !name.startsWith(u'-');
}

// Adds a separator only where one is needed: "/w" and "/w/" both give "/w/a.png" for "a.png", and
// an empty folder gives the bare name.
QString joined(const QString& folder, const QString& name) {
    if (folder.isEmpty() || folder.endsWith(u'/'))
        return folder + name;
    return folder + QLatin1Char('/') + name;
}

// A caption string with uninstalled fonts replaced by "Tahoma".
QString checkTextFonts(const QString& text, const FileQuery& query, bool& replaced) {
    // An unset fontInstalled turns the check off and leaves the text as it is.
    if (text.isEmpty() || !query.fontInstalled)
        return text;
    std::vector<decoration::CaptionEntry> entries = decoration::parseCaptions(text);
    bool changed = false;
    for (decoration::CaptionEntry& e : entries) {
        // The default font is what a replacement would give: never a replacement itself.
        if (!e.valid || e.fontName.isEmpty() || e.fontName == kDefaultFont ||
            query.fontInstalled(e.fontName))
            continue;
        e.fontName = kDefaultFont;
        changed = true;
    }
    // An unchanged string is handed back as it came, not rebuilt from its parsed entries.
    if (!changed)
        return text;
    // Set to true but not reset, so one flag can gather the answer over many calls.
    replaced = true;
    return decoration::writeCaptions(entries);
}

QString resolveImages(const QString& text, SaveMode mode, const QString& folder,
                      const FileQuery& query, QStringList& problems) {
    if (text.isEmpty())
        return text;
    QString expanded = text;
    // The marker is replaced in the whole string before parsing, so that the entries hold full
    // paths when their files are looked up. With folder "/w", "|Z:|a.png" becomes "/w/a.png".
    if (mode == SaveMode::Complete) {
        QString base = folder;
        if (!base.endsWith(u'/'))
            base += QLatin1Char('/');
        expanded.replace(QString::fromUtf16(kStoredHere), base);
    }
    return keepExistingImages(expanded, query, problems, true, mode == SaveMode::Complete);
}

} // namespace

// Asks nothing about files or fonts: missing media and incomplete paths are left to
// resolveListFile.
ParsedListFile parseListFile(const QByteArray& bytes, const QString& frameWidthText) {
    ParsedListFile out;
    const ini::IniDocument doc = ini::IniDocument::parse(bytes);
    if (doc.hasSection(u"Ver")) {
        const std::optional<QString> v = doc.value(u"Ver", u"v");
        // The clamp comes before the cast to int, so 4294967297 becomes 1,000,000 and does not
        // wrap round to 1. A version section without "v" counts as version 0; with no such section
        // at all the check is passed over.
        out.version = v ? int(std::clamp<std::int64_t>(readInt64(*v, 0), -1, 1'000'000)) : 0;
        // A list of a newer version is turned away before any item is read, so the result holds no
        // items and only refused and version tell why.
        if (out.version > kListFileVersion) {
            out.refused = true;
            return out;
        }
    }
    // Follows the latest numbered section. Show-wide sections count only after a picture item,
    // which makes the order of sections in the file matter: those ahead of the first item or after
    // another kind of item are passed over.
    bool lastWasPicture = false;
    for (const QString& name : doc.sections()) {
        if (name.compare(u"Ver", Qt::CaseInsensitive) == 0)
            continue;
        const SectionReader in(doc, name);
        int number = 0;
        // Items keep the order of the file, not that of their numbers; the number itself is kept
        // in section.
        if (isSectionNumber(name, number)) {
            StoredItem item;
            item.section = number;
            item.rec = readItem(in, frameWidthText);
            lastWasPicture = item.rec.ValueType == storyboard::MyValueType::vtNone;
            out.items.push_back(std::move(item));
            continue;
        }
        if (!lastWasPicture)
            continue;
        const QString lower = name.toLower();
        storyboard::ShowSettings& show = out.show;
        if (lower == u"header") {
            show.Header = readShowPart(in);
        } else if (lower == u"trailer") {
            show.Trailer = readShowPart(in);
        } else if (lower == u"vframe") {
            show.VideoFrameFile = in.text(0);
            show.AddVideoFrame = in.flag(1, false);
            show.ShowEdgeInHeader = in.flag(2, false);
            show.ShowEdgeInTrailer = in.flag(3, false);
        } else if (lower == u"bg") {
            show.BGImageFile = in.text(0);
            show.AddBGImage = in.flag(1, false);
            show.BGColor = in.integer(2, 0);
        } else if (lower == u"logo") {
            show.LogoTexts = in.text(11);
            show.LogoImages = in.text(21);
            show.ShowLogoInHeader = in.flag(30, true);
            show.ShowLogoInTrailer = in.flag(31, true);
        } else if (lower == u"options") {
            // Tells a stored 0 or empty text from a key that is not there, which the values alone
            // cannot show.
            out.hasProfileId = in.raw(0).has_value();
            show.ProfileId = int(in.integer(0, 0));
            out.hasProfileText = in.raw(1).has_value();
            show.ProfileText = in.text(1);
            show.LogoFrameSize = in.text(2);
            show.TextFrameSize = in.text(3);
            show.CustomWidth = int(in.integer(4, 1280));
            show.CustomHeight = int(in.integer(5, 852));
            readTemplate(in.text(6), show);
        } else {
            // An unknown section must not reach the line below, or it would pass for show-wide
            // settings and make resolveListFile take over an otherwise default show.
            continue;
        }
        out.hasShowWide = true;
    }
    if (out.hasShowWide) {
        const storyboard::ShowPart& h = out.show.Header;
        // Derived and not stored under a key: a muted header of Mode 0 lasting 5,000,000 gives a
        // shift of -5,000,000, any other header gives 0.
        out.show.HeaderMusicShift = h.Mute && h.Mode == 0 ? -h.DurationUs : 0;
    }
    return out;
}

// Works on copies and leaves parsed as it was. Items without their file are dropped, while
// show-wide settings stay, partly switched off where their file is missing.
ResolvedListFile resolveListFile(const ParsedListFile& parsed, SaveMode mode, const QString& folder,
                                 const FileQuery& query) {
    ResolvedListFile out;
    const bool complete = mode == SaveMode::Complete;
    // In the complete form with folder "/w", "a.jpg" becomes "/w/a.jpg". Empty paths and paths
    // from the root stay as stored, as do all paths in the other modes.
    auto path = [&](const QString& stored) {
        // A file that was missing when the document was saved kept its full path.
        return complete && !stored.isEmpty() && !stored.startsWith(u'/') ? joined(folder, stored)
                                                                         : stored;
    };
    for (const StoredItem& stored : parsed.items) {
        StoredItem item = stored;
        MyRec& rec = item.rec;
        rec.OriginalImageFileName = path(rec.OriginalImageFileName);
        rec.ImageFileName = rec.OriginalImageFileName;
        // An item cannot be shown without its main file, so it is dropped with one message, and
        // its border, fonts and added pictures are not looked at.
        if (rec.OriginalImageFileName.isEmpty() || !query.exists(rec.OriginalImageFileName)) {
            out.problems << missingOnOpenMessage(rec.OriginalImageFileName);
            continue;
        }
        if (!rec.AddEdgeImage.isEmpty()) {
            rec.AddEdgeImage = path(rec.AddEdgeImage);
            if (!query.exists(rec.AddEdgeImage)) {
                out.problems << missingOnOpenMessage(rec.AddEdgeImage);
                // The item stays and only loses its border, so a later save does not carry the
                // dead path on.
                rec.AddEdgeImage.clear();
            }
        }
        rec.AddTexts = checkTextFonts(rec.AddTexts, query, out.fontReplaced);
        rec.VideoAddTexts = checkTextFonts(rec.VideoAddTexts, query, out.fontReplaced);
        rec.AddImages = resolveImages(rec.AddImages, mode, folder, query, out.problems);
        // The converted file can be done without: if it is gone, name and flag are cleared
        // together and no message is given. Its path is looked up as stored, without the folder
        // being added.
        if (!rec.hasConvertedFileName.isEmpty() && !query.exists(rec.hasConvertedFileName)) {
            rec.hasConvertedFileName.clear();
            rec.hasConverted = false;
        }
        // A clip whose turn was judged unneeded may be read differently here: ask again.
        if (rec.isVideo && rec.VideoRotateMode != 0 && !rec.VideoRotateNeeded &&
            query.clipNeedsTurn)
            rec.VideoRotateNeeded = query.clipNeedsTurn(rec.OriginalImageFileName);
        if (!rec.isVideo && rec.ValueType == storyboard::MyValueType::vtNone) {
            // The orientation comes from the picture file itself, so this has to follow the
            // completed path and the check that the file exists. It undoes the conversion made by
            // writeItem.
            const int orientation = query.orientation(rec.OriginalImageFileName);
            if (orientation > 1)
                applyOriented(rec, slide::storedToUpright(orientedOf(rec), orientation));
        }
        out.items.push_back(std::move(item));
    }
    out.hasProfileId = parsed.hasProfileId;
    out.hasProfileText = parsed.hasProfileText;
    out.hasShowWide = parsed.hasShowWide;
    // Without show-wide sections the result keeps its default show, and hasShowWide tells the
    // caller so.
    if (!parsed.hasShowWide)
        return out;
    out.show = parsed.show;
    storyboard::ShowSettings& show = out.show;
    // The pairs hold pointers, so the changes reach the show itself although each pair is copied.
    for (auto [piece, add] : {std::pair{&show.Header, true}, std::pair{&show.Trailer, true}}) {
        (void)add;
        if (!piece->File.isEmpty()) {
            piece->File = path(piece->File);
            if (!query.exists(piece->File)) {
                out.problems << missingOnOpenMessage(piece->File);
                // The part is switched off but keeps its path. A missing edge image further down
                // is only reported.
                piece->Add = false;
            }
        }
        if (!piece->EdgeImage.isEmpty()) {
            piece->EdgeImage = path(piece->EdgeImage);
            if (!query.exists(piece->EdgeImage))
                out.problems << missingOnOpenMessage(piece->EdgeImage);
        }
        piece->Texts = checkTextFonts(piece->Texts, query, out.fontReplaced);
        piece->Images = resolveImages(piece->Images, mode, folder, query, out.problems);
    }
    if (!show.VideoFrameFile.isEmpty()) {
        show.VideoFrameFile = path(show.VideoFrameFile);
        // Only reported: AddVideoFrame stays as it was, whereas a missing background image below
        // also clears its flag.
        if (!query.exists(show.VideoFrameFile))
            out.problems << missingOnOpenMessage(show.VideoFrameFile);
    }
    if (!show.BGImageFile.isEmpty()) {
        show.BGImageFile = path(show.BGImageFile);
        if (!query.exists(show.BGImageFile)) {
            out.problems << missingOnOpenMessage(show.BGImageFile);
            show.AddBGImage = false;
        }
    }
    show.LogoTexts = checkTextFonts(show.LogoTexts, query, out.fontReplaced);
    show.LogoImages = resolveImages(show.LogoImages, mode, folder, query, out.problems);
    return out;
}

// In the complete form sink must not be null, as each file is stored through it while the text is
// built. On failure no bytes are returned, but files stored up to then have already gone to the
// sink.
core::Result<ListWriteResult> writeListFile(const std::vector<storyboard::MyRec>& items,
                                            ListKind kind, const storyboard::ShowSettings* show,
                                            SaveMode mode, MediaSink* sink,
                                            const FileQuery& query) {
    ListWriteResult result;
    TextBuilder out;
    out.section(QStringLiteral("Ver"));
    out.rawKey(QStringLiteral("v"), QString::number(kListFileVersion));
    for (std::size_t i = 0; i < items.size(); ++i) {
        const MyRec& rec = items[i];
        // A missing file costs the list this one item and a message; the save goes on.
        if (!query.exists(rec.OriginalImageFileName)) {
            result.problems << missingOnSaveMessage(rec.OriginalImageFileName);
            continue;
        }
        TextBuilder section;
        // The number is the index in items, so skipped items leave gaps: if the second of three is
        // missing, the sections are 0 and 2.
        section.section(QString::number(i));
        const core::Status written =
            writeItem(section, rec, kind, mode, sink, query, result.problems);
        if (!written.ok())
            return core::fail(written.errorText());
        out.append(section);
    }
    // Music lists get no show-wide sections even if show is given, and a null show leaves them out
    // of a picture list.
    if (kind == ListKind::Pictures && show) {
        ShowWriter writer(out, mode, sink, query, result.problems);
        if (const core::Status s = writer.all(*show); !s.ok())
            return core::fail(s.errorText());
    }
    // The builder holds plain text; the encoding to UTF-16 little endian happens once, here at the
    // end.
    result.bytes = ini::IniDocument::fromText(out.text(), ini::Encoding::Utf16Le).encode();
    return result;
}

// The query for the real disk. clipNeedsTurn is not set here, and resolveListFile tests it before
// calling.
FileQuery FileQuery::system(std::function<bool(const QString& family)> fontInstalled) {
    FileQuery q;
    // A folder does not count as existing, so a path to one is reported like a missing file.
    q.exists = [](const QString& path) { return !path.isEmpty() && QFileInfo(path).isFile(); };
    q.orientation = [](const QString& path) {
        QImageReader reader(path);
        return storyboard::exifOrientation(reader);
    };
    // May be empty, in which case checkTextFonts leaves the captions alone.
    q.fontInstalled = std::move(fontInstalled);
    return q;
}

// Shared by items, borders, added pictures and show-wide files. The path is put in as given, so
// the caller decides whether a full path or a bare name is shown.
QString missingOnSaveMessage(const QString& path) {
    return QStringLiteral(
               "保存中にエラーが発生しました。ファイル%1が見つかりません、移動、削除又は名前"
               "が変更される可能性があります。")
        .arg(path);
}

QString missingOnOpenMessage(const QString& path) {
    return QStringLiteral(
               "ファイルを開くことに失敗しました。%1ファイルが見つかりませんでした。ファイ"
               "ルが移動、削除、または名前変更される可能性があります。")
        .arg(path);
}

} // namespace documents
