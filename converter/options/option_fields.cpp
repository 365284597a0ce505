/*
 * Ties each option control to one OutFileSet member and converts that member to and from a common
 * text form. A table row carries two function pointers, made from the get and set templates, which
 * pick the toText or fromText overload by the member's type, so code that uses a row need not know
 * that type. The functions after the table hold the text rules for volume, character set, font and
 * time. The tables are constant and no function keeps state between calls.
 */
#include "converter/options/option_fields.h"

#include "converter/queue/time_text.h"
#include "platform/files/time_text.h"
#include "platform/ini/ini_file.h"

#include <QStringList>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

namespace options {

using queue::OutFileSet;

namespace {

QString toText(bool v) {
    return v ? QStringLiteral("1") : QStringLiteral("0");
}
QString toText(int v) {
    return QString::number(v);
}
QString toText(quint8 v) {
    return QString::number(v);
}
QString toText(quint32 v) {
    return QString::number(v);
}
QString toText(int64_t v) {
    return QString::number(v);
}
QString toText(const QString& v) {
    return v;
}
QString toText(const queue::OverlayFont& v) {
    return fontFieldText(v);
}

// Only the exact text "1" ticks the field; an empty text, "true" or " 1" gives false.
void fromText(bool& f, const QString& v) {
    f = v == QLatin1String("1");
}
void fromText(int& f, const QString& v) {
    f = ini::parseInt(v).value_or(0);
}
// The cast keeps the low eight bits, so only 0 to 255 come through unchanged.
void fromText(quint8& f, const QString& v) {
    f = quint8(ini::parseInt(v).value_or(0));
}
void fromText(quint32& f, const QString& v) {
    f = v.toUInt();
}
void fromText(int64_t& f, const QString& v) {
    f = v.toLongLong();
}
void fromText(QString& f, const QString& v) {
    f = v;
}
// Unlike the other overloads, this one can leave f as it was, so the value already in f matters.
void fromText(queue::OverlayFont& f, const QString& v) {
    applyFontFieldText(f, v);
}

// M is a pointer to member fixed at compile time, so each instantiation is an ordinary function
// whose address fits the get pointer of OptionField.
template <auto M> QString get(const OutFileSet& t) {
    return toText(t.*M);
}
// fromText takes its target by non-const reference, so a member whose type has no overload stops
// the build instead of being converted silently.
template <auto M> void set(OutFileSet& t, const QString& v) {
    fromText(t.*M, v);
}

// Names the member once for both pointers, so a row cannot read one field and write another.
#define OPTION_ROW(control, page, kind, atOnce, field)                                             \
    OptionField {                                                                                  \
        control, OptionPage::page, FieldKind::kind, atOnce, &get<&OutFileSet::field>,              \
            &set<&OutFileSet::field>                                                               \
    }

// Control names have to be unique, since optionField stops at the first match. The compiler checks
// the member but not the control string, so renaming a control means changing its row too. The
// kind has to agree with the text that the member's toText yields.
const auto kFields = std::to_array<OptionField>({
    OPTION_ROW("chkCutClip", Trim, Check, false, chkCutClipChecked),
    OPTION_ROW("chkAddTxt", AddText, Check, false, chkAddTextChecked),
    OPTION_ROW("edtAddText", AddText, Text, false, edtAddTextText),
    OPTION_ROW("btnAddTextFont", AddText, Font, false, TextFontDalog),
    OPTION_ROW("sEdAddTextLeft", AddText, Number, false, sEdAddTextLeftValue),
    OPTION_ROW("sEdAddTextTop", AddText, Number, false, sEdAddTextTopValue),
    OPTION_ROW("edtAddTextStartTime", AddText, Time, false, AddTextStartTimeValue),
    OPTION_ROW("edtAddTextEndTime", AddText, Time, false, AddTextEndTimeValue),
    OPTION_ROW("chkAddImage", AddImage, Check, false, chkAddImageChecked),
    // The picture and its name are stored together, at once, when the picture loads.
    OPTION_ROW("edtImageFile", AddImage, Text, true, edtImageFileText),
    OPTION_ROW("edtAlphaBlendValue", AddImage, Number, false, edtAlphaBlendValue),
    OPTION_ROW("sEdAddImageLeft", AddImage, Number, false, sEdAddImageLeftValue),
    OPTION_ROW("sEdAddImageTop", AddImage, Number, false, sEdAddImageTopValue),
    OPTION_ROW("btnTransparentColor", AddImage, Colour, false, btnTransparentColorColorValue),
    OPTION_ROW("edtAddImgStartTime", AddImage, Time, false, AddImgStartTimeValue),
    OPTION_ROW("edtAddImgEndTime", AddImage, Time, false, AddImgEndTimeValue),
    OPTION_ROW("trbBrightness", Filter, Number, false, trbBrightnessPosition),
    OPTION_ROW("trbContrast", Filter, Number, false, trbContrastPosition),
    OPTION_ROW("trbSaturation", Filter, Number, false, trbSaturationPosition),
    OPTION_ROW("chkHoriFlip", Filter, Check, false, chkHoriFlipChecked),
    OPTION_ROW("chkVertFlip", Filter, Check, false, chkVertFlipChecked),
    OPTION_ROW("chkNegate", Filter, Check, false, chkNegateChecked),
    OPTION_ROW("cmbRotate", Filter, Index, false, RotateDegree),
    OPTION_ROW("chkScale", Filter, Check, false, chkScaleChecked),
    OPTION_ROW("edtScale", Filter, Text, false, edtScaleText),
    OPTION_ROW("chkRotate", Filter, Check, false, chkRotateChecked),
    OPTION_ROW("edtRotate", Filter, Text, false, edtRotateText),
    OPTION_ROW("chkSetPTS", Filter, Check, false, chkSetPTSChecked),
    OPTION_ROW("edtSetPTS", Filter, Text, false, edtSetPTSText),
    OPTION_ROW("rgAudioFilter", Audio, Index, false, AudioFilterChennls),
    OPTION_ROW("chkAudioVolume", Audio, Check, false, chkAudioVolumeChecked),
    OPTION_ROW("edtAudioVolume", Audio, Volume, false, edtAudioVolumeText),
    OPTION_ROW("chkCrop", Crop, Check, false, chkCropChecked),
    OPTION_ROW("edtCropTop", Crop, Number, false, edtCropTopText),
    OPTION_ROW("edtCropBottom", Crop, Number, false, edtCropBottomText),
    OPTION_ROW("edtCropLeft", Crop, Number, false, edtCropLeftText),
    OPTION_ROW("edtCropRight", Crop, Number, false, edtCropRightText),
    OPTION_ROW("chkCropAddBar", Crop, Check, false, chkCropAddBarChecked),
    OPTION_ROW("chkPad", Crop, Check, false, chkPadChecked),
    OPTION_ROW("edtPadTop", Crop, Text, false, edtPadTopText),
    OPTION_ROW("edtPadBottom", Crop, Text, false, edtPadBottomText),
    OPTION_ROW("edtPadLeft", Crop, Text, false, edtPadLeftText),
    OPTION_ROW("edtPadRight", Crop, Text, false, edtPadRightText),
    OPTION_ROW("chkEnableSubtitle", Subtitle, Check, false, SubtitleEnabled),
    OPTION_ROW("edtSubtitleFile", Subtitle, Text, true, SubtitleFile),
    OPTION_ROW("EdtSubtitleFontSize", Subtitle, Number, true, SubtitleFontSize),
    OPTION_ROW("edtMarginV", Subtitle, Number, true, SubMarginV),
    OPTION_ROW("btnPrimaryColour", Subtitle, Colour, true, btnPrimaryColourValue),
    OPTION_ROW("btnOutlineColour", Subtitle, Colour, true, btnOutlineColourValue),
    OPTION_ROW("cbxEncoding", Subtitle, Encoding, true, SubtitleEncoding),
    OPTION_ROW("grpNorm", Norm, Index, false, grpNormItemIndex),
    OPTION_ROW("grpAspectRatio", Norm, Index, false, grpAspectRatioItemIndex),
    OPTION_ROW("cboAutoPadBlackBarOrCropLeftRight", Others, Index, false,
               AutoPadBlackBarOrCropLeftRight),
    OPTION_ROW("chbUseExternaDecoder", Others, Check, false, chbUseExternaDecoderChecked),
    OPTION_ROW("chkCopyTimestamp", Others, Check, false, chkCopyTimestampChecked),
    OPTION_ROW("chkCBR", Others, Check, false, EnabledCBR),
    OPTION_ROW("chkConvertToRGB32", Others, Check, false, chkConvertToRGB32),
});

#undef OPTION_ROW

// The position in this table is the item index, while value is the number that gets stored. Moving
// a row therefore changes which item an index means, but not the meaning of a stored number.
const auto kCharacterSets = std::to_array<CharacterSet>({
    {"AUTO", 100},       {"ANSI", 0},      {"DEFAULT", 1},      {"SYMBOL", 2},
    {"SHIFTJIS", 128},   {"HANGEUL", 129}, {"GB2312", 134},     {"CHINESEBIG5", 136},
    {"OEM", 255},        {"JOHAB", 130},   {"HEBREW", 177},     {"ARABIC", 178},
    {"GREEK", 161},      {"TURKISH", 162}, {"VIETNAMESE", 163}, {"THAI", 222},
    {"EASTEUROPE", 238}, {"RUSSIAN", 204}, {"MAC", 77},         {"BALTIC", 186},
});

} // namespace

std::span<const OptionField> optionFields() {
    return kFields;
}

// Compares the characters and not the pointers, so a name built at run time is found too. The
// match is case-sensitive, and control must not be null.
const OptionField* optionField(const char* control) {
    for (const OptionField& f : kFields)
        if (std::strcmp(f.control, control) == 0)
            return &f;
    return nullptr;
}

// Rounds to the nearest whole percent: 128 gives "50%", and 200 is 78.125, which gives "78%". Only
// %1 is a placeholder; the last percent sign is printed.
QString volumePercentText(int value256) {
    return QStringLiteral("%1%").arg(std::lround(value256 * 100.0 / 256.0));
}

int volumeFromText(const QString& text) {
    const int percentAt = text.indexOf(QLatin1Char('%'));
    const QString number = (percentAt >= 0 ? text.left(percentAt) : text).trimmed();
    const int percent = ini::parseInt(number).value_or(100);
    // Integer division drops the fraction, yet the percentage survives a round trip: 33 gives 8448
    // / 100 = 84, and volumePercentText turns 84 (32.8) back into "33%". The loss is under one
    // 256th, which is less than half a percent.
    return percent * 256 / 100;
}

int volumeOfField(const QString& field) {
    return ini::parseInt(field.trimmed()).value_or(256);
}

std::span<const CharacterSet> characterSets() {
    return kCharacterSets;
}

// 134 gives 6, the seventh row. The int is compared as it is, so a number above 255 finds nothing.
int characterSetItem(int value) {
    for (size_t i = 0; i < kCharacterSets.size(); ++i)
        if (kCharacterSets[i].value == value)
            return int(i);
    return -1;
}

// The name must be free of bars: one more bar makes five parts, and applyFontFieldText takes
// exactly four.
QString fontFieldText(const queue::OverlayFont& font) {
    return QStringList{font.name, QString::number(font.size), QString::number(font.color),
                       queue::fontStyleText(font)}
        .join(QLatin1Char('|'));
}

void applyFontFieldText(queue::OverlayFont& font, const QString& text) {
    const QStringList parts = text.split(QLatin1Char('|'));
    // Checked before the first assignment, so a text with the wrong number of parts changes
    // nothing.
    if (parts.size() != 4)
        return;
    font.name = parts[0];
    // An unreadable size keeps the one the font already has.
    font.size = ini::parseInt(parts[1]).value_or(font.size);
    font.color = parts[2].toUInt();
    queue::applyFontStyleText(font, parts[3]);
}

// "1:2:3.5" becomes "01:02:03.005", because the digits after the point are a count of milliseconds
// and not a decimal fraction. Minutes and seconds have no upper limit and no carry, so "0:75:0"
// becomes "00:75:00.000".
QString canonicalTimeText(const QString& text) {
    const QStringList hms = text.section(QLatin1Char('.'), 0, 0).split(QLatin1Char(':'));
    if (hms.size() != 3)
        return text;
    int parts[3];
    for (int i = 0; i < 3; ++i) {
        const std::optional<int> v = ini::parseInt(hms[i].trimmed());
        if (!v || *v < 0)
            return text;
        parts[i] = *v;
    }
    // Unreadable milliseconds count as 0 and do not reject the text, unlike the three parts before
    // them.
    const int ms = ini::parseInt(text.section(QLatin1Char('.'), 1).trimmed()).value_or(0);
    // The field width pads but does not cut, so 100 hours keep their three digits. The clamp holds
    // the last part to three digits: 1500 becomes 999.
    return QStringLiteral("%1:%2:%3.%4")
        .arg(parts[0], 2, 10, QLatin1Char('0'))
        .arg(parts[1], 2, 10, QLatin1Char('0'))
        .arg(parts[2], 2, 10, QLatin1Char('0'))
        .arg(std::clamp(ms, 0, 999), 3, 10, QLatin1Char('0'));
}

QString timeText(int64_t us) {
    return files::formatDuration(files::DurationStyle::ClockMillis, us);
}

} // namespace options
