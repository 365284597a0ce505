#pragma once
// The style file written beside a copied ".srt" or ".ssa" subtitle, and the code page a
// subtitle file's bytes are read in. Pure functions: no file access.

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace queue {

// The subtitle kinds that get a style file: ".srt" (mode 0) and ".ssa" (mode 1).
enum class StyleMode { Srt = 0, Ssa = 1 };

// A colour value (0x00BBGGRR) as 8 or 6 upper-case hexadecimal digits, zero-filled, in the
// value's own byte order: pure red 0x0000FF gives "000000FF" and "0000FF".
QString styleColorHex8(quint32 color);
QString styleColorHex6(quint32 color);

// What a style file says.
struct StyleValues {
    StyleMode mode = StyleMode::Srt;
    QString playResX; // the profile's width text, or the input width in decimal
    QString playResY; // the profile's height text, or the input height (".ssa": less the crop)
    int fontSize = 26;
    quint32 primaryColour = 0xFFFFFF;
    quint32 outlineColour = 0;
    int marginV = 20;
};

// The style file's lines; encoding is the "Encoding" field's text (a number).
QStringList styleFileLines(const StyleValues& style, const QString& encoding);

// The code page text of a subtitle file: "136" (Big5) or "1". A file that is valid UTF-8 gives
// "1". Otherwise the lines are looked at in order; a line counts when it has more than 20 bytes
// that split wholly into pairs whose first byte is 0x81 or above (double-byte text with nothing
// in between). The third counted line that isBig5Line() accepts ends the scan with "136", the
// fourth counted line that it refuses ends it with "1".
QString getEncoding(const QByteArray& fileBytes);

// One line of double-byte pairs looks like Big5 when more than 2 of its pairs have a Big5 lead
// (0xA1 to 0xF9) and a Big5 trail (0x40 to 0x7E or 0xA1 to 0xFE). Shift-JIS leads below 0xA1
// never count, so a Japanese file is not taken for Big5.
bool isBig5Line(QByteArrayView line);

} // namespace queue
