#pragma once
// The settings of one conversion task (OutFileSet), the script data it carries (AVSFileRec) and
// the program-wide defaults new tasks start from (TaskDefaults, stored in section
// "EditDefaultValue_DVD" of the settings file).
//
// Plain values: no file access, no widgets. Times are signed 64-bit microseconds, colours are
// 0x00BBGGRR values (red in the low byte). Field names keep the names the rest of the converter
// uses for them.

#include <QImage>
#include <QString>

#include <cstdint>

namespace ini {
class IniDocument;
}

namespace queue {

// Font of the overlay text: name, size in points, colour and style set.
struct OverlayFont {
    QString name = QStringLiteral("Tahoma");
    int size = 28;
    quint32 color = 0xFFFFFF;
    bool bold = true;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;

    bool operator==(const OverlayFont&) const = default;
};

// The style set as stored in key 510: "[fsBold,fsItalic]", "[]" for none.
QString fontStyleText(const OverlayFont& font);
// Each of the four style names found anywhere in the text sets its style; the others clear.
void applyFontStyleText(OverlayFont& font, const QString& text);

// What AutoPadBlackBarOrCropLeftRight asks for: fitting the input into the profile's
// proportion by black bars above and below, or by cutting off its sides.
inline constexpr quint8 kAutoFitNone = 0;
inline constexpr quint8 kAutoFitBlackBars = 1;
inline constexpr quint8 kAutoFitCropSides = 2;

// The sound channels a task keeps of a stereo input (AudioFilterChennls).
inline constexpr quint8 kKeepBothChannels = 0;
inline constexpr quint8 kKeepLeftChannel = 1;
inline constexpr quint8 kKeepRightChannel = 2;

struct AVSFileRec {
    QString FileName; // path of the encoder script
    QString SubtitleFile;
    int SubTitleCount = 0; // subtitle streams inside a Matroska input, set by probing
    bool Cliped = false;   // the script already applies the trim range

    bool operator==(const AVSFileRec&) const = default;
};

// The default-able fields of a task, with their built-in values. The web address that key 502
// defaults to is a setting of the build.
inline constexpr const char* kDefaultOverlayText = "https://www.brenvik.example/";

struct TaskDefaults {
    int grpNormItemIndex = 0;                           // 101
    int grpAspectRatioItemIndex = 0;                    // 102
    bool chkAudioVolumeChecked = false;                 // 103
    QString edtAudioVolumeText = QStringLiteral("256"); // 104
    bool chkCropChecked = false;                        // 201
    bool chkCropAddBarChecked = true;                   // 211
    QString edtCropTopText = QStringLiteral("0");       // 202
    QString edtCropBottomText = QStringLiteral("0");    // 203
    QString edtCropLeftText = QStringLiteral("0");      // 204
    QString edtCropRightText = QStringLiteral("0");     // 205
    bool chkPadChecked = false;                         // 206
    QString edtPadTopText = QStringLiteral("0");        // 207
    QString edtPadBottomText = QStringLiteral("0");     // 208
    QString edtPadLeftText = QStringLiteral("0");       // 209
    QString edtPadRightText = QStringLiteral("0");      // 210
    bool chkVertFlipChecked = false;                    // 301
    bool chkHoriFlipChecked = false;                    // 302
    bool chkNegateChecked = false;                      // 303
    bool chkScaleChecked = false;                       // 304
    bool chkRotateChecked = false;                      // 305
    bool chkSetPTSChecked = false;                      // 306
    QString edtScaleText = QStringLiteral("320:240");   // 307
    QString edtRotateText = QStringLiteral("90");       // 308
    QString edtSetPTSText = QStringLiteral("0.5*PTS");  // 309
    int trbBrightnessPosition = 0;                      // 310
    int trbContrastPosition = 0;                        // 311
    int trbSaturationPosition = 0;                      // 312
    quint8 AudioFilterChennls = 0;                      // 313: 0 both, 1 left, 2 right
    int RotateDegree = 0;                               // 314: read, never written
    bool chkAddImageChecked = false;                    // 401
    QString edtImageFileText;                           // 402
    int sEdAddImageLeftValue = 10;                      // 403
    int sEdAddImageTopValue = 10;                       // 404
    quint32 btnTransparentColorColorValue = 0xFFFFFF;   // 405
    int edtAlphaBlendValue = 255;                       // 406
    int64_t AddImgStartTimeValue = 0;                   // 407, us
    int64_t AddImgEndTimeValue = 0;                     // 408, us
    bool chkAddTextChecked = false;                     // 501
    QString edtAddTextText = QString::fromLatin1(kDefaultOverlayText); // 502
    int sEdAddTextLeftValue = 10;                                      // 503
    int sEdAddTextTopValue = 10;                                       // 504
    int64_t AddTextStartTimeValue = 0;                                 // 505, us
    int64_t AddTextEndTimeValue = 0;                                   // 506, us
    OverlayFont TextFont;                      // 507 colour, 508 name, 509 size, 510 style
    bool chkCopyTimestampChecked = false;      // 601
    bool chkConvertToRGB32 = false;            // 602
    bool chbUseExternaDecoderChecked = false;  // 603
    quint8 AutoPadBlackBarOrCropLeftRight = 0; // 604: 0 nothing, 1 pad bars, 2 crop sides
    bool EnabledCBR = false;                   // 605

    // Subtitle defaults, read from section "Options_DVD" (they have no key in the defaults
    // section).
    int SubtitleFontSize = 26;
    int SubMarginV = 20;
    quint32 btnPrimaryColourValue = 0xFFFFFF;
    quint32 btnOutlineColourValue = 0;
    quint8 SubtitleEncoding = 100;

    bool operator==(const TaskDefaults&) const = default;
};

inline constexpr const char* kDefaultsSection = "EditDefaultValue_DVD";

// Reads every key of the defaults section over the values already in defaults: a missing key,
// or one whose text is not a number of the right range, keeps the current value. Numbers are
// read in the C locale whatever the user's number format. The time keys 407, 408, 505, 506 are
// 64-bit decimals (values written by older versions, which fit 32 bits, read as before).
void readTaskDefaults(const ini::IniDocument& doc, TaskDefaults& defaults);
// Writes every key of the defaults section except 314, which only the program's start reads.
void writeTaskDefaults(ini::IniDocument& doc, const TaskDefaults& defaults);
// The five subtitle defaults of section "Options_DVD".
void readSubtitleDefaults(const ini::IniDocument& doc, TaskDefaults& defaults);

class OutFileSet {
public:
    // A task with the given defaults; every field without a default is zero, empty or false.
    static OutFileSet create(const TaskDefaults& defaults);

    // Copies b into this task, leaving the fields the copy is documented to keep (the script
    // path, the automatic bar flags, the aspect to give, the stream-coded sizes, the decoder
    // flags, the audio count, the video format and the rotation).
    void setOutFileSet(const OutFileSet& b);

    QString FileName;
    QString toAVSFileName;
    QString OutputFileName;
    int cbxProfile1ItemIndex = -1;
    int cbxProfile2ItemIndex = -1;
    int64_t trcPreviewSelStart = 0;
    int64_t trcPreviewSelEnd = 0;
    int64_t StartPositionFrames = 0;
    bool chkCutClipChecked = false;
    int grpNormItemIndex = 0;
    int grpAspectRatioItemIndex = 0;
    bool chkAudioVolumeChecked = false;
    QString edtAudioVolumeText;
    bool chkCropChecked = false;
    bool chkCropAddBarChecked = false;
    QString edtCropTopText, edtCropBottomText, edtCropLeftText, edtCropRightText;
    bool chkPadChecked = false;
    QString edtPadTopText, edtPadBottomText, edtPadLeftText, edtPadRightText;
    bool chkVertFlipChecked = false;
    bool chkHoriFlipChecked = false;
    bool chkNegateChecked = false;
    bool chkScaleChecked = false;
    bool chkRotateChecked = false;
    bool chkSetPTSChecked = false;
    int RotateDegree = 0;
    quint8 AudioFilterChennls = 0;
    int trbBrightnessPosition = 0, trbContrastPosition = 0, trbSaturationPosition = 0;
    QString edtScaleText, edtRotateText, edtSetPTSText;
    bool chkAddImageChecked = false;
    QString edtImageFileText;
    int sEdAddImageLeftValue = 0, sEdAddImageTopValue = 0;
    quint32 btnTransparentColorColorValue = 0;
    int edtAlphaBlendValue = 0;
    QImage AddBitmap; // the loaded overlay picture
    bool chkAddTextChecked = false;
    QString edtAddTextText;
    int sEdAddTextLeftValue = 0, sEdAddTextTopValue = 0;
    OverlayFont TextFontDalog;
    int64_t AddTextStartTimeValue = 0, AddTextEndTimeValue = 0;
    int64_t AddImgStartTimeValue = 0, AddImgEndTimeValue = 0;
    QString MyExtOptions; // "", "-an", " -map 0", " -map 0:a:N", " -map 0:v -map 0:a:N"
    bool SubtitleEnabled = false;
    QString SubtitleFile;
    int SubtitleFontSize = 0;
    int SubMarginV = 0;
    quint32 btnPrimaryColourValue = 0;
    quint32 btnOutlineColourValue = 0;
    quint8 SubtitleEncoding = 0;
    bool chkCopyTimestampChecked = false;
    bool chkConvertToRGB32 = false;
    bool chbUseExternaDecoderChecked = false;
    QString ProfileStr;
    bool DARChanged = false;
    bool hasAutoPadBlackBar = false;
    bool hasAutoCropLeftRight = false;
    QString ChangeToDisplayAspectRatio;
    quint8 AutoPadBlackBarOrCropLeftRight = 0;
    quint8 IFP_FileIndex = 0; // 1 DVD title, 2 DVD chapter, 3 merge group, 4 file
    int IFP_VideoWidth = 0, IFP_VideoHeight = 0;
    int IFP_VideoWidth_Original = 0, IFP_VideoHeight_Original = 0;
    int IFP_VideoBitRate = 0;
    double IFP_VideoFrameRate = 0;
    QString IFP_DisplayAspectRatio;
    int IFP_AudioSampleRate = 0;
    quint8 IFP_InputChannels = 0;
    double IFP_AudioBitRate = 0;
    QString IFP_InputAudioCodec;
    QString IFP_Caption;
    bool IFP_IsRealVideo = false;
    bool IFP_IsMPEGVideo = false, IFP_IsMKVVideo = false, IFP_IsAVIVideo = false;
    bool IFP_IsTSVideo = false;
    bool IFP_IsMTSVideo = false;
    bool IFP_IsAsfWVP2Video = false;
    int IFP_AudioTrackIndex = -1; // -1 default track, -2 no audio, else the stream number
    int IFP_FirstVideoStreamIndex = 0, IFP_FirstAudioStreamIndex = 0;
    int64_t IFP_IOFileDuration = 0;
    QString IFP_ForceFormat;
    bool IFP_ACodecIslibfaad = false;
    bool IFP_ACodecIswmalossless = false;
    quint8 IFP_AudioCount = 0;
    QString IFP_ScanType;
    QString IFP_Format;
    int IFP_Rotation = 0;
    bool toAVSFile = false;
    bool EnabledCBR = false;
    AVSFileRec AVSFile;
};

} // namespace queue
