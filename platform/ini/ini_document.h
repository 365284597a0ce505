#pragma once
// IniDocument: the parsed text of one INI file, held line by line so that a change touches
// only the line it concerns. Lookup follows the Windows profile-string rules: section and key
// names compare case-insensitively, a value is trimmed of blanks and tabs and loses one pair
// of enclosing quotes (" or '). Lines that are not sections or keys (comments, blank lines,
// text without "=") are kept in place. The document is a plain value: no file access here
// (IniFile adds that), no locking, no threads.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace ini {

// How the bytes of a file are encoded. Writing keeps the encoding the file was read in.
enum class Encoding {
    Utf16Le, // with the byte-order mark FF FE
    Utf16Be, // with the byte-order mark FE FF
    Utf8Bom, // UTF-8 with the mark EF BB BF
    Utf8,    // UTF-8 without a mark (the default for text without a mark that is valid UTF-8)
    Cp932,   // legacy Japanese Windows text: no mark and not valid UTF-8
};

class IniDocument {
public:
    IniDocument() = default;

    // Decodes file bytes of any of the encodings above. Never fails: bytes that do not
    // decode become replacement characters, and an empty input is an empty document.
    static IniDocument parse(const QByteArray& bytes);
    // A document from text; encoding is what encode() will write.
    static IniDocument fromText(const QString& text, Encoding encoding);

    // Bytes for the file, with the byte-order mark when the encoding has one. A Cp932
    // document whose text has characters that CP932 cannot hold is written as UTF-16 LE with
    // the mark instead (and encoding() says so afterwards), so that no character is lost.
    QByteArray encode();

    Encoding encoding() const { return m_encoding; }
    void setEncoding(Encoding encoding) { m_encoding = encoding; }

    // The whole text with its original line ends.
    QString text() const;

    // The value of key in section, trimmed and unquoted; nullopt when the section or key is
    // missing. When a section appears more than once, its parts are searched in file order and
    // the first matching key wins.
    std::optional<QString> value(QStringView section, QStringView key) const;
    bool hasSection(QStringView section) const;

    // Section names in file order, each once (spelled as at its first appearance).
    QStringList sections() const;
    // Key names of section in file order, each once; empty when the section is missing.
    QStringList keys(QStringView section) const;

    // Sets key in section to value: the first line of that key is rewritten (the key keeps its
    // spelling in the file); a missing key is added after the last key line of the section's
    // first part; a missing section is appended at the end. The value is written so that
    // value() gives it back exactly: it is put in double quotes when it has blanks at either
    // end or is itself enclosed in a pair of quotes. Names and values must not hold line
    // breaks, and names must not be empty or hold "="/"]" where those would end them: the
    // caller checks with isValidName()/isValidValue() first.
    void setValue(QStringView section, QStringView key, QStringView value);
    // Removes every line of key in section; false when there was none.
    bool removeKey(QStringView section, QStringView key);
    // Removes every part of section, its header and its lines; false when there was none.
    bool removeSection(QStringView section);

    static bool isValidSectionName(QStringView name);
    static bool isValidKeyName(QStringView name);
    static bool isValidValue(QStringView value);

private:
    struct Line {
        QString text;
        QString end; // "\r\n", "\n", "\r" or empty for a last line without a line end
    };
    enum class Kind { Other, Section, Key };
    struct Parsed {
        Kind kind = Kind::Other;
        QStringView name; // section or key name, trimmed
        QStringView rest; // raw text after "=" for a key
    };
    static Parsed classify(const QString& line);
    QString lineEnd() const;

    std::vector<Line> m_lines;
    Encoding m_encoding = Encoding::Utf8;
};

// Trims blanks and tabs at both ends and then strips one pair of enclosing quotes, the way
// the profile-string functions return a value.
QString unquoteValue(QStringView raw);

} // namespace ini
