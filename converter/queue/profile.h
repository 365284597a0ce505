#pragma once
// Output profile strings and their parsed form.
//
// A profile string holds, in order: Section "||" Key "||" Title "||" FileFormats "||"
// ImageIndex "&" Formats "@" Resolution "&" V_Encoder "&" V_FrameRate "&" V_BitRate "&"
// A_SampleRate "&" A_Encoder "&" A_Channel "&" A_BitRate "+" choice lists. The stored value of
// a profile list file is the part from Title on. Field values never hold "||", "&", "@" or "+".
// Numbers are read and written in the C locale.

#include <QString>

#include <cstdint>

namespace queue {

// Every field of a profile string as text, so that a change to one field rebuilds the string
// without touching the others.
struct ProfileFields {
    QString Section;
    QString Key;
    QString Title;
    QString FileFormats;
    QString ImageIndex;
    QString Formats;
    bool hasFormats = true; // false when the string had no "@" (Formats is then empty)
    QString Resolution;     // "W*H" or "Original"
    QString V_Encoder;
    QString V_FrameRate; // or "Original"
    QString V_BitRate;   // kbit/s
    QString A_SampleRate;
    QString A_Encoder;
    QString A_Channel;
    QString A_BitRate; // kbit/s, may have decimals
    QString lists;     // the choice lists after "+"
    bool hasLists = false;

    static ProfileFields parse(const QString& profile);
    QString toString() const;
};

// The parsed values the encoder options need.
struct OutputProfileOptions {
    QString FileFormats;
    QString Formats;
    QString V_Encoder;
    QString V_Resolution; // empty for "Original"
    QString V_FrameRate;  // empty for "Original"
    int32_t V_BitRate = 0;
    QString A_Encoder;
    int32_t A_SampleRate = 44100;
    quint8 A_Channel = 2;
    double A_BitRate = 64;
};

// Fields that are not numbers take the defaults: video bit rate 0, sample rate 44100,
// channels 2, audio bit rate 64.
OutputProfileOptions parseProfileString(const QString& profile);

// "." + the lower-case output kind.
QString getProfileFileExt(const QString& profile);
quint8 getFileOutPutChannels(const QString& profile);
// Video plus audio bit rate in bit/s.
int64_t getVedioBitRate(const QString& profile);
// "W,H" from the frame size; empty for "Original".
QString getVedioWidthHeight(const QString& profile);
// 640 when the size is "Original", else the number before "*" (0 when not a number).
int getVedioWidth(const QString& profile);
// 0 when the size is "Original", else the number after "*" (0 when not a number).
int getVedioHeight(const QString& profile);
bool outPutEncoderIsX264(const QString& profile);

// The size text of a queue node: megabytes with two decimals and "MB".
QString outputSizeText(const QString& profile, double inputLengthUs);
// The estimate of one task in kB, as the total of a run sums it.
int64_t outputSizeKiB(const QString& profile, double inputLengthUs);

// Round to nearest, halves to even, like the rest of the converter's arithmetic.
int64_t roundHalfEven(double value);

// A decimal number in the C locale; "a/b" reads as the fraction. fallback when neither.
double numberOr(const QString& text, double fallback);
// A decimal integer in the C locale; fallback when the text is not one.
int64_t integerOr(const QString& text, int64_t fallback);

} // namespace queue
