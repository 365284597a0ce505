#pragma once
// formatText: fills the placeholders of an interface text. The texts come from the language
// file, that is from outside the program, so no printf-family function ever sees them: this
// formatter knows a fixed set of specifiers and treats everything else as plain text.
//
// A specifier is "%" [index ":"] ["-"] [width] ["." precision] type, type one of
//   s  text               (precision: at most that many characters)
//   d  integer            (precision: at least that many digits, zero-filled)
//   x  integer, upper-case hexadecimal (negative numbers as 32-bit two's complement)
//   f  fixed-point number (precision: digits after "."; 2 when not given)
// with the type letter in either case; "%%" is one "%". width pads with blanks on the left,
// or on the right after "-". "%1:s" takes argument 1 (from 0); a specifier without an index
// takes the argument after the previous one. Numbers are written without regard to the
// locale ("." as decimal separator, no grouping).
//
// Faults never stop formatting: an unknown or malformed specifier, a missing argument or an
// argument of the wrong kind (text for %d, a number for %s) leaves the specifier's text as it
// stands, and the outcome counts it. Width and precision above 255 count as malformed.

#include <QString>
#include <QStringView>

#include <concepts>
#include <initializer_list>
#include <span>
#include <variant>

namespace texts {

class FormatArg {
public:
    FormatArg(const QString& text) : m_value(text) {}
    FormatArg(QStringView text) : m_value(text.toString()) {}
    FormatArg(const char* utf8) : m_value(QString::fromUtf8(utf8)) {}
    template <std::integral T>
    requires(!std::same_as<T, bool> && !std::same_as<T, char>) FormatArg(T number)
        : m_value(qint64(number)) {}
    FormatArg(double number) : m_value(number) {}

    const QString* text() const { return std::get_if<QString>(&m_value); }
    const qint64* integer() const { return std::get_if<qint64>(&m_value); }
    const double* real() const { return std::get_if<double>(&m_value); }

private:
    std::variant<QString, qint64, double> m_value;
};

struct FormatOutcome {
    QString text;
    int specifiers = 0; // well-formed specifiers met ("%%" not counted)
    int filled = 0;     // of them, filled from an argument
    int malformed = 0;  // "%" sequences that are not specifiers, kept as text
    int unusedArgs = 0; // arguments no specifier referred to
    // Every specifier filled and nothing malformed.
    bool complete() const { return filled == specifiers && malformed == 0; }
};

FormatOutcome formatTextChecked(QStringView pattern, std::span<const FormatArg> args);
QString formatText(QStringView pattern, std::span<const FormatArg> args);
QString formatText(QStringView pattern, std::initializer_list<FormatArg> args);

} // namespace texts
