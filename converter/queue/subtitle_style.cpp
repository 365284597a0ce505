/*
 * Writes the text of a subtitle style file and guesses a subtitle's code page from its bytes.
 * styleFileLines() fills one of two fixed layouts by mode. getEncoding() tries UTF-8 first and
 * then lets long double-byte lines vote for or against Big5.
 */
#include "converter/queue/subtitle_style.h"

#include <QStringDecoder>

namespace queue {

QString styleColorHex8(quint32 color) {
    return QStringLiteral("%1").arg(color, 8, 16, QLatin1Char('0')).toUpper();
}

QString styleColorHex6(quint32 color) {
    // The mask drops the top byte, since the field width only pads and would not shorten:
    // 0x80FF0000 gives "FF0000".
    return QStringLiteral("%1").arg(color & 0xFFFFFFu, 6, 16, QLatin1Char('0')).toUpper();
}

QStringList styleFileLines(const StyleValues& s, const QString& encoding) {
    const bool srt = s.mode == StyleMode::Srt;
    QStringList lines;
    lines << QStringLiteral("[Script Info]")
          << (srt ? QStringLiteral("ScriptType: v4.00+") : QStringLiteral("ScriptType: v4.00"))
          << QStringLiteral("PlayResX: ") + s.playResX << QStringLiteral("PlayResY: ") + s.playResY;
    // The Style line has to list its values in the order of the Format line, 23 fields here. %3
    // stands twice, so outline and background share one colour.
    if (srt) {
        lines << QStringLiteral("[V4+ Styles]")
              << QStringLiteral("Format: Name, Fontname, Fontsize, PrimaryColour, "
                                "SecondaryColour, OutlineColour, BackColour, Bold, Italic, "
                                "Underline, StrikeOut, ScaleX, ScaleY, Spacing, Angle, "
                                "BorderStyle, Outline, Shadow, Alignment, MarginL, MarginR, "
                                "MarginV, Encoding")
              << QStringLiteral("Style: Default,Tahoma,%1,&H%2,&H0000ffff,&H%3,&H%3,1,0,0,0,100,"
                                "100,0,0,1,2,0,2,20,20,%4,%5")
                     .arg(s.fontSize)
                     .arg(styleColorHex8(s.primaryColour), styleColorHex8(s.outlineColour))
                     .arg(s.marginV)
                     .arg(encoding);
    } else {
        // The older layout has 18 fields and six-digit colours. It has no OutlineColour field; the
        // outline colour goes into BackColour.
        lines << QStringLiteral("[V4 Styles]")
              << QStringLiteral("Format: Name, Fontname, Fontsize, PrimaryColour, "
                                "SecondaryColour, TertiaryColour, BackColour, Bold, Italic, "
                                "BorderStyle,Outline, Shadow, Alignment, MarginL, MarginR, "
                                "MarginV, AlphaLevel, Encoding")
              << QStringLiteral("Style: Default,Tahoma,%1,&H%2,&H00ff00,&H00ff00,&H%3,0,0,1,2,0,"
                                "2,20,20,%4,0,%5")
                     .arg(s.fontSize)
                     .arg(styleColorHex6(s.primaryColour), styleColorHex6(s.outlineColour))
                     .arg(s.marginV)
                     .arg(encoding);
    }
    return lines;
}

namespace {

// Plain ASCII and empty input are valid UTF-8 as well, so getEncoding() answers "1" for them
// without looking at lines.
bool isValidUtf8(const QByteArray& bytes) {
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString decoded = utf8.decode(bytes); // decode() is lazy: converting runs it
    return !utf8.hasError();
}

// More than 20 bytes, all of them in pairs led by a byte of 0x81 or above.
bool isDoubleByteLine(QByteArrayView line) {
    if (line.size() <= 20 || line.size() % 2 != 0)
        return false;
    // Just the first byte of each pair is tested; a single space in that position rules out the
    // whole line.
    for (qsizetype i = 0; i < line.size(); i += 2)
        if (quint8(line[i]) < 0x81)
            return false;
    return true;
}

} // namespace

bool isBig5Line(QByteArrayView line) {
    int big5Pairs = 0;
    for (qsizetype i = 0; i + 1 < line.size(); i += 2) {
        const quint8 lead = quint8(line[i]);
        const quint8 trail = quint8(line[i + 1]);
        const bool leadOk = lead >= 0xA1 && lead <= 0xF9;
        const bool trailOk = (trail >= 0x40 && trail <= 0x7E) || (trail >= 0xA1 && trail <= 0xFE);
        if (leadOk && trailOk)
            ++big5Pairs;
    }
    // Three matching pairs are enough, however many others the line holds.
    return big5Pairs > 2;
}

QString getEncoding(const QByteArray& fileBytes) {
    const QString utf8 = QStringLiteral("1");
    if (isValidUtf8(fileBytes))
        return utf8;
    int big5 = 0;
    int other = 0;
    const QByteArrayView all(fileBytes);
    for (qsizetype start = 0; start < all.size();) {
        // The last line may lack its newline; it then runs to the end of the data, and start
        // passes the size, which ends the loop.
        qsizetype end = all.indexOf('\n', start);
        if (end < 0)
            end = all.size();
        QByteArrayView line = all.sliced(start, end - start);
        start = end + 1;
        // The carriage return has to go before the parity test: 22 bytes of text plus '\r' make 23
        // and would be refused.
        if (line.endsWith('\r'))
            line.chop(1);
        if (!isDoubleByteLine(line))
            continue;
        if (isBig5Line(line)) {
            // Neither counter is reset by the other, so the accepted lines need not be adjacent.
            if (++big5 == 3)
                return QStringLiteral("136");
        } else if (++other == 4) {
            return utf8;
        }
    }
    // Reached when neither count was filled, for example with just two Big5 lines.
    return utf8;
}

} // namespace queue
