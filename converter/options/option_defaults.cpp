/*
 * Moves option values from the window's OutFileSet into the program-wide TaskDefaults, and the
 * subtitle ones on into an ini document. The copies are plain member assignments, so members that
 * belong to other pages keep their values. The subtitle page takes its own route: takePageDefaults
 * answers false for it, takeSubtitleDefaults fills the struct, and writeSubtitleDefaults reads
 * that same struct. Those two have to run in that order, or the document gets the earlier
 * defaults.
 */
#include "converter/options/option_defaults.h"

#include "platform/ini/ini_document.h"

namespace options {

// False means d is exactly as it was. Nothing is checked or converted here; the values go over as
// v holds them.
bool takePageDefaults(OptionPage page, const queue::OutFileSet& v, queue::TaskDefaults& d) {
    switch (page) {
    case OptionPage::Norm:
        d.grpNormItemIndex = v.grpNormItemIndex;
        d.grpAspectRatioItemIndex = v.grpAspectRatioItemIndex;
        return true;
    case OptionPage::Audio:
        d.AudioFilterChennls = v.AudioFilterChennls;
        d.chkAudioVolumeChecked = v.chkAudioVolumeChecked;
        d.edtAudioVolumeText = v.edtAudioVolumeText;
        return true;
    case OptionPage::Crop:
        d.chkCropChecked = v.chkCropChecked;
        d.chkCropAddBarChecked = v.chkCropAddBarChecked;
        d.edtCropTopText = v.edtCropTopText;
        d.edtCropBottomText = v.edtCropBottomText;
        d.edtCropLeftText = v.edtCropLeftText;
        d.edtCropRightText = v.edtCropRightText;
        d.chkPadChecked = v.chkPadChecked;
        d.edtPadTopText = v.edtPadTopText;
        d.edtPadBottomText = v.edtPadBottomText;
        d.edtPadLeftText = v.edtPadLeftText;
        d.edtPadRightText = v.edtPadRightText;
        return true;
    case OptionPage::Filter:
        d.chkVertFlipChecked = v.chkVertFlipChecked;
        d.chkHoriFlipChecked = v.chkHoriFlipChecked;
        d.chkNegateChecked = v.chkNegateChecked;
        d.chkScaleChecked = v.chkScaleChecked;
        d.chkRotateChecked = v.chkRotateChecked;
        d.chkSetPTSChecked = v.chkSetPTSChecked;
        d.edtScaleText = v.edtScaleText;
        d.edtRotateText = v.edtRotateText;
        d.edtSetPTSText = v.edtSetPTSText;
        d.trbBrightnessPosition = v.trbBrightnessPosition;
        d.trbContrastPosition = v.trbContrastPosition;
        d.trbSaturationPosition = v.trbSaturationPosition;
        return true;
    case OptionPage::AddImage:
        d.chkAddImageChecked = v.chkAddImageChecked;
        d.edtImageFileText = v.edtImageFileText;
        d.sEdAddImageLeftValue = v.sEdAddImageLeftValue;
        d.sEdAddImageTopValue = v.sEdAddImageTopValue;
        d.btnTransparentColorColorValue = v.btnTransparentColorColorValue;
        d.edtAlphaBlendValue = v.edtAlphaBlendValue;
        d.AddImgStartTimeValue = v.AddImgStartTimeValue;
        d.AddImgEndTimeValue = v.AddImgEndTimeValue;
        return true;
    case OptionPage::AddText:
        d.chkAddTextChecked = v.chkAddTextChecked;
        d.edtAddTextText = v.edtAddTextText;
        d.sEdAddTextLeftValue = v.sEdAddTextLeftValue;
        d.sEdAddTextTopValue = v.sEdAddTextTopValue;
        d.AddTextStartTimeValue = v.AddTextStartTimeValue;
        d.AddTextEndTimeValue = v.AddTextEndTimeValue;
        // The two structs name this member differently: TextFontDalog in the window's values,
        // TextFont in the defaults.
        d.TextFont = v.TextFontDalog;
        return true;
    case OptionPage::Others:
        d.chkCopyTimestampChecked = v.chkCopyTimestampChecked;
        d.chkConvertToRGB32 = v.chkConvertToRGB32;
        d.chbUseExternaDecoderChecked = v.chbUseExternaDecoderChecked;
        d.AutoPadBlackBarOrCropLeftRight = v.AutoPadBlackBarOrCropLeftRight;
        d.EnabledCBR = v.EnabledCBR;
        return true;
    // Listed by name and without a default label, so a compiler that checks enum switches can
    // point out a page added later.
    case OptionPage::Trim:
    case OptionPage::Subtitle:
        return false;
    }
    // Reached only when page holds a number outside the enumerators, for example one cast from an
    // int.
    return false;
}

void takeSubtitleDefaults(const queue::OutFileSet& v, queue::TaskDefaults& d) {
    d.SubtitleFontSize = v.SubtitleFontSize;
    d.SubMarginV = v.SubMarginV;
    d.btnPrimaryColourValue = v.btnPrimaryColourValue;
    d.btnOutlineColourValue = v.btnOutlineColourValue;
    d.SubtitleEncoding = v.SubtitleEncoding;
}

// Sets values in doc and nothing more; no save happens here. Colours are written in decimal too,
// so white, 0x00FFFFFF, is stored as 16777215.
void writeSubtitleDefaults(ini::IniDocument& doc, const queue::TaskDefaults& d) {
    const QString section = QStringLiteral("Options_DVD");
    // The key spellings are a stored format and differ from some member names: SubMarginV goes to
    // SubTitleMarginV. A changed key would no longer match the one the reader looks up.
    doc.setValue(section, u"SubTitleFontSize", QString::number(d.SubtitleFontSize));
    doc.setValue(section, u"SubTitleMarginV", QString::number(d.SubMarginV));
    doc.setValue(section, u"SubTitleColorValue", QString::number(d.btnPrimaryColourValue));
    doc.setValue(section, u"SubTitleOutlineColorValue", QString::number(d.btnOutlineColourValue));
    doc.setValue(section, u"SubtitleEncoding", QString::number(d.SubtitleEncoding));
}

} // namespace options
