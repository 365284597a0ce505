#include "texts/text_format.h"

#include <cmath>
#include <limits>
#include <vector>

namespace texts {

namespace {

constexpr int kMaxWidth = 255;

bool isDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

// Reads a decimal number of at most three digits at pattern[pos]; -1 when none.
int readNumber(QStringView pattern, qsizetype& pos) {
    int value = -1;
    int digits = 0;
    while (pos < pattern.size() && isDigit(pattern[pos])) {
        if (++digits > 3)
            return -2; // too long: malformed
        value = (value < 0 ? 0 : value * 10) + (pattern[pos].unicode() - u'0');
        ++pos;
    }
    return value;
}

struct Specifier {
    int index = -1; // -1: the next argument
    bool leftAlign = false;
    int width = -1;
    int precision = -1;
    char type = 0;     // 's', 'd', 'x', 'f'
    qsizetype end = 0; // position after the type letter
};

// Parses the specifier whose "%" is at pattern[start]; false when it is not one.
bool parseSpecifier(QStringView pattern, qsizetype start, Specifier& sp) {
    qsizetype pos = start + 1;
    // An index is a number followed by ":"; otherwise the number is a width.
    qsizetype numberStart = pos;
    int number = readNumber(pattern, pos);
    if (number == -2)
        return false;
    if (number >= 0 && pos < pattern.size() && pattern[pos] == u':') {
        sp.index = number;
        ++pos;
    } else {
        pos = numberStart;
    }
    if (pos < pattern.size() && pattern[pos] == u'-') {
        sp.leftAlign = true;
        ++pos;
    }
    sp.width = readNumber(pattern, pos);
    if (sp.width == -2 || sp.width > kMaxWidth)
        return false;
    if (pos < pattern.size() && pattern[pos] == u'.') {
        ++pos;
        sp.precision = readNumber(pattern, pos);
        if (sp.precision < 0 || sp.precision > kMaxWidth)
            return false;
    }
    if (pos >= pattern.size())
        return false;
    const char16_t t = pattern[pos].toLower().unicode();
    if (t != u's' && t != u'd' && t != u'x' && t != u'f')
        return false;
    sp.type = char(t);
    sp.end = pos + 1;
    return true;
}

QString withMinDigits(qint64 value, int precision, int base) {
    const bool negative = value < 0;
    // Magnitude as unsigned so that the smallest qint64 has one too.
    const quint64 magnitude = negative ? quint64(0) - quint64(value) : quint64(value);
    QString digits = QString::number(magnitude, base).toUpper();
    if (precision > digits.size())
        digits.prepend(QString(precision - digits.size(), u'0'));
    return negative ? QLatin1Char('-') + digits : digits;
}

// The argument's text for sp, or a null string when the argument does not fit it.
QString render(const Specifier& sp, const FormatArg& arg) {
    switch (sp.type) {
    case 's': {
        const QString* s = arg.text();
        if (!s)
            return {};
        QString out = sp.precision >= 0 ? s->left(sp.precision) : *s;
        if (out.isNull())
            out = QLatin1String("");
        return out;
    }
    case 'd': {
        const qint64* n = arg.integer();
        if (!n)
            return {};
        return withMinDigits(*n, sp.precision, 10);
    }
    case 'x': {
        const qint64* n = arg.integer();
        if (!n)
            return {};
        qint64 value = *n;
        if (value < 0) {
            // Two's complement in 32 bits when it fits, as for a 32-bit integer, else 64.
            const quint64 bits = value >= std::numeric_limits<qint32>::min()
                                     ? quint64(quint32(qint32(value)))
                                     : quint64(value);
            QString digits = QString::number(bits, 16).toUpper();
            if (sp.precision > digits.size())
                digits.prepend(QString(sp.precision - digits.size(), u'0'));
            return digits;
        }
        return withMinDigits(value, sp.precision, 16);
    }
    case 'f': {
        double value = 0;
        if (const double* d = arg.real())
            value = *d;
        else if (const qint64* n = arg.integer())
            value = double(*n);
        else
            return {};
        if (std::isnan(value))
            return QStringLiteral("NAN");
        if (std::isinf(value))
            return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
        // QString::number is locale-free: "." and no grouping.
        return QString::number(value, 'f', sp.precision >= 0 ? sp.precision : 2);
    }
    }
    return {};
}

} // namespace

FormatOutcome formatTextChecked(QStringView pattern, std::span<const FormatArg> args) {
    FormatOutcome outcome;
    std::vector<bool> used(args.size(), false);
    QString& out = outcome.text;
    out.reserve(pattern.size());
    int next = 0;
    qsizetype i = 0;
    while (i < pattern.size()) {
        const QChar c = pattern[i];
        if (c != u'%') {
            out += c;
            ++i;
            continue;
        }
        if (i + 1 < pattern.size() && pattern[i + 1] == u'%') {
            out += u'%';
            i += 2;
            continue;
        }
        Specifier sp;
        if (!parseSpecifier(pattern, i, sp)) {
            // Not a specifier: the "%" is text, and scanning goes on right after it.
            ++outcome.malformed;
            out += u'%';
            ++i;
            continue;
        }
        ++outcome.specifiers;
        const int index = sp.index >= 0 ? sp.index : next;
        next = index + 1;
        QString piece;
        if (index < int(args.size()))
            piece = render(sp, args[size_t(index)]);
        if (piece.isNull()) {
            out += pattern.mid(i, sp.end - i); // missing or unfit argument: kept as text
        } else {
            used[size_t(index)] = true;
            ++outcome.filled;
            if (sp.width > piece.size()) {
                const QString pad(sp.width - piece.size(), u' ');
                piece = sp.leftAlign ? piece + pad : pad + piece;
            }
            out += piece;
        }
        i = sp.end;
    }
    for (bool u : used)
        outcome.unusedArgs += u ? 0 : 1;
    return outcome;
}

QString formatText(QStringView pattern, std::span<const FormatArg> args) {
    return formatTextChecked(pattern, args).text;
}

QString formatText(QStringView pattern, std::initializer_list<FormatArg> args) {
    return formatTextChecked(pattern, std::span<const FormatArg>(args.begin(), args.size())).text;
}

} // namespace texts
