/*
 * Moves task settings between three places: the settings document, the program-wide defaults and
 * the single task. One key table drives both reading and writing of the defaults section, and the
 * type of each field picks how its text is converted. The subtitle defaults come from another
 * section through a reader of their own. A new task is then filled from the defaults, and one task
 * can take over the settings of another. Both of these copies are written out field by field, so a
 * new setting has to be added to the key table, to create() and to setOutFileSet() separately.
 */
#include "converter/queue/out_file_set.h"

#include "platform/ini/ini_document.h"

#include <limits>
#include <type_traits>

namespace queue {

namespace {

// Every key of the defaults section with its field, in the order the section is read. One
// table: reading, writing and the tests all go through it.
template <typename D, typename F> void visitDefaultKeys(D& d, F&& f) {
    // D is deduced as const or non-const, so the same table hands out writable fields for reading
    // and constant ones for writing. The number is the key in the stored file: changing one
    // orphans the value users have saved, and using one twice makes two fields share a value.
    f(101, d.grpNormItemIndex);
    f(102, d.grpAspectRatioItemIndex);
    f(103, d.chkAudioVolumeChecked);
    f(104, d.edtAudioVolumeText);
    f(201, d.chkCropChecked);
    f(211, d.chkCropAddBarChecked);
    f(202, d.edtCropTopText);
    f(203, d.edtCropBottomText);
    f(204, d.edtCropLeftText);
    f(205, d.edtCropRightText);
    f(206, d.chkPadChecked);
    f(207, d.edtPadTopText);
    f(208, d.edtPadBottomText);
    f(209, d.edtPadLeftText);
    f(210, d.edtPadRightText);
    f(301, d.chkVertFlipChecked);
    f(302, d.chkHoriFlipChecked);
    f(303, d.chkNegateChecked);
    f(304, d.chkScaleChecked);
    f(305, d.chkRotateChecked);
    f(306, d.chkSetPTSChecked);
    f(307, d.edtScaleText);
    f(308, d.edtRotateText);
    f(309, d.edtSetPTSText);
    f(310, d.trbBrightnessPosition);
    f(311, d.trbContrastPosition);
    f(312, d.trbSaturationPosition);
    f(313, d.AudioFilterChennls);
    f(314, d.RotateDegree);
    // Visited like the others, but the writer passes over it.
    f(401, d.chkAddImageChecked);
    f(402, d.edtImageFileText);
    f(403, d.sEdAddImageLeftValue);
    f(404, d.sEdAddImageTopValue);
    f(405, d.btnTransparentColorColorValue);
    f(406, d.edtAlphaBlendValue);
    f(407, d.AddImgStartTimeValue);
    f(408, d.AddImgEndTimeValue);
    f(501, d.chkAddTextChecked);
    f(502, d.edtAddTextText);
    f(503, d.sEdAddTextLeftValue);
    f(504, d.sEdAddTextTopValue);
    f(505, d.AddTextStartTimeValue);
    f(506, d.AddTextEndTimeValue);
    f(507, d.TextFont.color);
    f(508, d.TextFont.name);
    f(509, d.TextFont.size);
    // Hands over the whole font, yet the conversion for this type touches only the four style
    // flags. Colour, name and size have keys 507 to 509 and are not disturbed here.
    f(510, d.TextFont); // the style set
    f(601, d.chkCopyTimestampChecked);
    f(602, d.chkConvertToRGB32);
    f(603, d.chbUseExternaDecoderChecked);
    f(604, d.AutoPadBlackBarOrCropLeftRight);
    f(605, d.EnabledCBR);
}

// Decimal integers in the C locale (QString's own conversions ignore the user's locale).
template <typename T> bool readNumber(const std::optional<QString>& text, T& out) {
    // On each failing path out stays untouched, which is how a default survives a missing or bad
    // key.
    if (!text)
        return false;
    bool ok = false;
    // Blanks around the number are accepted. Empty text, "1.5", "12abc" and values beyond 64 bits
    // fail.
    const qlonglong v = text->trimmed().toLongLong(&ok);
    if (!ok)
        return false;
    if constexpr (std::is_same_v<T, bool>) {
        // Any number but 0 counts as true, so "-1" does too; a word such as "True" has already
        // failed as a number.
        out = v != 0;
    } else if constexpr (std::is_same_v<T, quint32>) {
        // Colours: the signed or unsigned 32-bit form of the value.
        if (v < std::numeric_limits<qint32>::min() || v > std::numeric_limits<quint32>::max())
            return false;
        // A negative value wraps modulo 2^32: -16777216 becomes 0xFF000000, the same colour as
        // 4278190080.
        out = static_cast<quint32>(v);
    } else {
        // The range is checked before the cast because narrowing would change the value silently:
        // 300 for a quint8 field would turn into 44.
        if (v < std::numeric_limits<T>::min() || v > std::numeric_limits<T>::max())
            return false;
        out = static_cast<T>(v);
    }
    return true;
}

// The counterpart of readNumber(): what it writes reads back as the same value. A quint8 is
// promoted to int and so comes out as digits, not as a character; the colour 0xFFFFFF is written
// as 16777215.
template <typename T> QString numberText(const T& value) {
    if constexpr (std::is_same_v<T, bool>)
        return value ? QStringLiteral("1") : QStringLiteral("0");
    else
        return QString::number(value);
}

} // namespace

// The order of the names is fixed, so equal styles give equal text. The built-in font gives
// "[fsBold]".
QString fontStyleText(const OverlayFont& font) {
    QStringList names;
    if (font.bold)
        names << QStringLiteral("fsBold");
    if (font.italic)
        names << QStringLiteral("fsItalic");
    if (font.underline)
        names << QStringLiteral("fsUnderline");
    if (font.strikeOut)
        names << QStringLiteral("fsStrikeOut");
    return u'[' + names.join(u',') + u']';
}

// Each flag is assigned, not just switched on, so "[fsItalic]" also clears the bold that the
// built-in font starts with, and "[]" clears all four. Order and brackets do not matter, but the
// case of the letters does.
void applyFontStyleText(OverlayFont& font, const QString& text) {
    font.bold = text.contains(QLatin1String("fsBold"));
    font.italic = text.contains(QLatin1String("fsItalic"));
    font.underline = text.contains(QLatin1String("fsUnderline"));
    font.strikeOut = text.contains(QLatin1String("fsStrikeOut"));
}

void readTaskDefaults(const ini::IniDocument& doc, TaskDefaults& defaults) {
    const QString section = QString::fromLatin1(kDefaultsSection);
    visitDefaultKeys(defaults, [&](int key, auto& field) {
        using T = std::remove_reference_t<decltype(field)>;
        const std::optional<QString> text = doc.value(section, QString::number(key));
        // A text field takes what is stored without a check, even where it holds a number, such as
        // the volume of key 104. Whoever uses it has to check it.
        if constexpr (std::is_same_v<T, QString>) {
            if (text)
                field = *text;
        } else if constexpr (std::is_same_v<T, OverlayFont>) {
            if (text)
                applyFontStyleText(field, *text);
        } else {
            // The result can be dropped: after a failure the field still holds its earlier value.
            readNumber(text, field);
        }
    });
}

void writeTaskDefaults(ini::IniDocument& doc, const TaskDefaults& defaults) {
    const QString section = QString::fromLatin1(kDefaultsSection);
    // The fields arrive here as const references. The const has to be removed as well, or the
    // comparisons with QString and OverlayFont below would not match.
    visitDefaultKeys(defaults, [&](int key, const auto& field) {
        using T = std::remove_cvref_t<decltype(field)>;
        // This leaves the lambda for one key only and the walk goes on with 401. A value for 314
        // already in the document stays as it is.
        if (key == 314)
            return;
        // When the check below turns a text down, nothing is written for that key, so an earlier
        // value in the document remains.
        QString text;
        if constexpr (std::is_same_v<T, QString>)
            text = field;
        else if constexpr (std::is_same_v<T, OverlayFont>)
            text = fontStyleText(field);
        else
            text = numberText(field);
        // A value with a line break cannot be stored as one key; it is left out rather than
        // allowed to add keys of its own.
        if (ini::IniDocument::isValidValue(text))
            doc.setValue(section, QString::number(key), text);
    });
}

// These fields are not in the key table, so readTaskDefaults() does not fill them and
// writeTaskDefaults() does not store them. A caller that wants both sets of defaults has to call
// both readers.
void readSubtitleDefaults(const ini::IniDocument& doc, TaskDefaults& defaults) {
    const QString section = QStringLiteral("Options_DVD");
    readNumber(doc.value(section, QStringLiteral("SubTitleFontSize")), defaults.SubtitleFontSize);
    // The field is a quint8, so a number outside 0 to 255 leaves the current encoding in place.
    readNumber(doc.value(section, QStringLiteral("SubtitleEncoding")), defaults.SubtitleEncoding);
    readNumber(doc.value(section, QStringLiteral("SubTitleMarginV")), defaults.SubMarginV);
    readNumber(doc.value(section, QStringLiteral("SubTitleColorValue")),
               defaults.btnPrimaryColourValue);
    readNumber(doc.value(section, QStringLiteral("SubTitleOutlineColorValue")),
               defaults.btnOutlineColourValue);
}

// Fields not named here keep their member initialisers; the two profile indexes and the audio
// track therefore start at -1. A default that is added to TaskDefaults but not here is read and
// stored, yet has no effect on new tasks.
OutFileSet OutFileSet::create(const TaskDefaults& d) {
    OutFileSet t;
    t.grpNormItemIndex = d.grpNormItemIndex;
    t.grpAspectRatioItemIndex = d.grpAspectRatioItemIndex;
    t.chkAudioVolumeChecked = d.chkAudioVolumeChecked;
    t.edtAudioVolumeText = d.edtAudioVolumeText;
    t.chkCropChecked = d.chkCropChecked;
    t.chkCropAddBarChecked = d.chkCropAddBarChecked;
    t.edtCropTopText = d.edtCropTopText;
    t.edtCropBottomText = d.edtCropBottomText;
    t.edtCropLeftText = d.edtCropLeftText;
    t.edtCropRightText = d.edtCropRightText;
    t.chkPadChecked = d.chkPadChecked;
    t.edtPadTopText = d.edtPadTopText;
    t.edtPadBottomText = d.edtPadBottomText;
    t.edtPadLeftText = d.edtPadLeftText;
    t.edtPadRightText = d.edtPadRightText;
    t.chkVertFlipChecked = d.chkVertFlipChecked;
    t.chkHoriFlipChecked = d.chkHoriFlipChecked;
    t.chkNegateChecked = d.chkNegateChecked;
    t.chkScaleChecked = d.chkScaleChecked;
    t.chkRotateChecked = d.chkRotateChecked;
    t.chkSetPTSChecked = d.chkSetPTSChecked;
    t.RotateDegree = d.RotateDegree;
    t.AudioFilterChennls = d.AudioFilterChennls;
    t.trbBrightnessPosition = d.trbBrightnessPosition;
    t.trbContrastPosition = d.trbContrastPosition;
    t.trbSaturationPosition = d.trbSaturationPosition;
    t.edtScaleText = d.edtScaleText;
    t.edtRotateText = d.edtRotateText;
    t.edtSetPTSText = d.edtSetPTSText;
    t.chkAddImageChecked = d.chkAddImageChecked;
    // Only the path of the picture is taken over. AddBitmap stays a null image, as nothing is
    // loaded here.
    t.edtImageFileText = d.edtImageFileText;
    t.sEdAddImageLeftValue = d.sEdAddImageLeftValue;
    t.sEdAddImageTopValue = d.sEdAddImageTopValue;
    t.btnTransparentColorColorValue = d.btnTransparentColorColorValue;
    t.edtAlphaBlendValue = d.edtAlphaBlendValue;
    t.chkAddTextChecked = d.chkAddTextChecked;
    t.edtAddTextText = d.edtAddTextText;
    t.sEdAddTextLeftValue = d.sEdAddTextLeftValue;
    t.sEdAddTextTopValue = d.sEdAddTextTopValue;
    t.TextFontDalog = d.TextFont;
    t.AddTextStartTimeValue = d.AddTextStartTimeValue;
    t.AddTextEndTimeValue = d.AddTextEndTimeValue;
    t.AddImgStartTimeValue = d.AddImgStartTimeValue;
    t.AddImgEndTimeValue = d.AddImgEndTimeValue;
    // These give the look of subtitles only; SubtitleEnabled stays false and SubtitleFile empty
    // until they are set on the task.
    t.SubtitleFontSize = d.SubtitleFontSize;
    t.SubMarginV = d.SubMarginV;
    t.btnPrimaryColourValue = d.btnPrimaryColourValue;
    t.btnOutlineColourValue = d.btnOutlineColourValue;
    t.SubtitleEncoding = d.SubtitleEncoding;
    t.chkCopyTimestampChecked = d.chkCopyTimestampChecked;
    t.chkConvertToRGB32 = d.chkConvertToRGB32;
    t.chbUseExternaDecoderChecked = d.chbUseExternaDecoderChecked;
    t.AutoPadBlackBarOrCropLeftRight = d.AutoPadBlackBarOrCropLeftRight;
    t.EnabledCBR = d.EnabledCBR;
    return t;
}

// Fields are copied one at a time instead of by assignment, because an assignment would also
// overwrite those that must keep this task's own values. A field missing from the list is kept
// without any warning.
void OutFileSet::setOutFileSet(const OutFileSet& b) {
    // Both names are replaced too, so a task that needs its own output name must be given it after
    // this call.
    FileName = b.FileName;
    OutputFileName = b.OutputFileName;
    // The chooser indexes travel with ProfileStr further down; copying one without the other would
    // leave the choosers showing a different profile from the one in use.
    cbxProfile1ItemIndex = b.cbxProfile1ItemIndex;
    cbxProfile2ItemIndex = b.cbxProfile2ItemIndex;
    trcPreviewSelStart = b.trcPreviewSelStart;
    trcPreviewSelEnd = b.trcPreviewSelEnd;
    StartPositionFrames = b.StartPositionFrames;
    chkCutClipChecked = b.chkCutClipChecked;
    grpNormItemIndex = b.grpNormItemIndex;
    grpAspectRatioItemIndex = b.grpAspectRatioItemIndex;
    chkAudioVolumeChecked = b.chkAudioVolumeChecked;
    edtAudioVolumeText = b.edtAudioVolumeText;
    chkCropChecked = b.chkCropChecked;
    chkCropAddBarChecked = b.chkCropAddBarChecked;
    edtCropTopText = b.edtCropTopText;
    edtCropBottomText = b.edtCropBottomText;
    edtCropLeftText = b.edtCropLeftText;
    edtCropRightText = b.edtCropRightText;
    chkPadChecked = b.chkPadChecked;
    edtPadTopText = b.edtPadTopText;
    edtPadBottomText = b.edtPadBottomText;
    edtPadLeftText = b.edtPadLeftText;
    edtPadRightText = b.edtPadRightText;
    chkVertFlipChecked = b.chkVertFlipChecked;
    chkHoriFlipChecked = b.chkHoriFlipChecked;
    chkNegateChecked = b.chkNegateChecked;
    RotateDegree = b.RotateDegree;
    chkScaleChecked = b.chkScaleChecked;
    chkRotateChecked = b.chkRotateChecked;
    chkSetPTSChecked = b.chkSetPTSChecked;
    edtScaleText = b.edtScaleText;
    edtRotateText = b.edtRotateText;
    edtSetPTSText = b.edtSetPTSText;
    trbBrightnessPosition = b.trbBrightnessPosition;
    trbContrastPosition = b.trbContrastPosition;
    trbSaturationPosition = b.trbSaturationPosition;
    AudioFilterChennls = b.AudioFilterChennls;
    chkAddImageChecked = b.chkAddImageChecked;
    edtImageFileText = b.edtImageFileText;
    sEdAddImageLeftValue = b.sEdAddImageLeftValue;
    sEdAddImageTopValue = b.sEdAddImageTopValue;
    btnTransparentColorColorValue = b.btnTransparentColorColorValue;
    edtAlphaBlendValue = b.edtAlphaBlendValue;
    chkAddTextChecked = b.chkAddTextChecked;
    edtAddTextText = b.edtAddTextText;
    sEdAddTextLeftValue = b.sEdAddTextLeftValue;
    sEdAddTextTopValue = b.sEdAddTextTopValue;
    AddTextStartTimeValue = b.AddTextStartTimeValue;
    AddTextEndTimeValue = b.AddTextEndTimeValue;
    AddImgStartTimeValue = b.AddImgStartTimeValue;
    AddImgEndTimeValue = b.AddImgEndTimeValue;
    // QImage shares its pixels on plain assignment; copy() gives this task a buffer of its own. A
    // null image stays null.
    AddBitmap = b.AddBitmap.copy();
    TextFontDalog = b.TextFontDalog;
    SubtitleEnabled = b.SubtitleEnabled;
    SubtitleFile = b.SubtitleFile;
    SubtitleFontSize = b.SubtitleFontSize;
    SubMarginV = b.SubMarginV;
    btnPrimaryColourValue = b.btnPrimaryColourValue;
    btnOutlineColourValue = b.btnOutlineColourValue;
    SubtitleEncoding = b.SubtitleEncoding;
    chkCopyTimestampChecked = b.chkCopyTimestampChecked;
    chkConvertToRGB32 = b.chkConvertToRGB32;
    chbUseExternaDecoderChecked = b.chbUseExternaDecoderChecked;
    // The request is copied, but hasAutoPadBlackBar and hasAutoCropLeftRight are not: they keep
    // what this task had before.
    AutoPadBlackBarOrCropLeftRight = b.AutoPadBlackBarOrCropLeftRight;
    EnabledCBR = b.EnabledCBR;
    ProfileStr = b.ProfileStr;
    MyExtOptions = b.MyExtOptions;
    IFP_AudioTrackIndex = b.IFP_AudioTrackIndex;
    DARChanged = b.DARChanged;
    IFP_FileIndex = b.IFP_FileIndex;
    // The two _Original sizes are left alone, so after the call they may differ from the source
    // task's.
    IFP_VideoWidth = b.IFP_VideoWidth;
    IFP_VideoHeight = b.IFP_VideoHeight;
    IFP_VideoBitRate = b.IFP_VideoBitRate;
    IFP_VideoFrameRate = b.IFP_VideoFrameRate;
    IFP_AudioSampleRate = b.IFP_AudioSampleRate;
    IFP_DisplayAspectRatio = b.IFP_DisplayAspectRatio;
    IFP_AudioBitRate = b.IFP_AudioBitRate;
    IFP_InputChannels = b.IFP_InputChannels;
    // The codec name is copied without the two IFP_ACodecIs flags, which keep this task's values.
    IFP_InputAudioCodec = b.IFP_InputAudioCodec;
    IFP_Caption = b.IFP_Caption;
    IFP_IsRealVideo = b.IFP_IsRealVideo;
    IFP_IsMPEGVideo = b.IFP_IsMPEGVideo;
    IFP_IsMKVVideo = b.IFP_IsMKVVideo;
    IFP_IsAVIVideo = b.IFP_IsAVIVideo;
    IFP_IsTSVideo = b.IFP_IsTSVideo;
    IFP_IsMTSVideo = b.IFP_IsMTSVideo;
    IFP_IsAsfWVP2Video = b.IFP_IsAsfWVP2Video;
    IFP_FirstVideoStreamIndex = b.IFP_FirstVideoStreamIndex;
    IFP_FirstAudioStreamIndex = b.IFP_FirstAudioStreamIndex;
    IFP_IOFileDuration = b.IFP_IOFileDuration;
    IFP_ForceFormat = b.IFP_ForceFormat;
    IFP_ScanType = b.IFP_ScanType;
    // The script record is copied whole, with its path, subtitle count and Cliped flag, while the
    // separate toAVSFileName is kept.
    toAVSFile = b.toAVSFile;
    AVSFile = b.AVSFile;
}

} // namespace queue
