#pragma once
// IniFile: one INI file read and written key by key, the way the Windows profile-string
// functions work, so that several programs can share a settings file.
//
// Every call goes to the file: nothing is cached, so a read always sees the last write, by
// this process or another. A write is a read-modify-write of the whole file under an
// exclusive lock (flock on a lock file beside it, "." + file name + ".lock"), saved to a
// temporary file in the same folder and renamed over the old one; readers never see half a
// file and writers of different keys lose nothing. Reads take no lock: a rename is atomic.
//
// Encoding: a file keeps the encoding it has (UTF-16 LE or BE with mark, UTF-8 with or
// without mark, CP932); a file the write creates gets newFileEncoding. Numbers are read and
// written without regard to the locale.
//
// Thread use: an IniFile holds only its path; any thread may use its own or a shared const
// object. Writes from several threads serialise on the lock file like writes from several
// processes.

#include "platform/core/result.h"
#include "platform/ini/ini_document.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace ini {

class IniFile {
public:
    explicit IniFile(QString path, Encoding newFileEncoding = Encoding::Utf16Le);

    const QString& path() const { return m_path; }

    // The value, trimmed and with one pair of enclosing quotes removed; defaultValue (as
    // given, blanks kept) when the file, section or key is missing or unreadable.
    QString readString(const QString& section, const QString& key,
                       const QString& defaultValue = {}) const;
    // A decimal integer with an optional sign, blanks around it allowed. Anything else, an
    // empty value or one outside the int range reads as defaultValue. Unlike the Windows
    // integer reader, which takes the leading digits of "12abc" as 12 (and "abc" as 0), a
    // value with anything after its digits is not a number here: a garbled or hand-edited
    // entry must fall back to the default, never to a plausible other number.
    int readInt(const QString& section, const QString& key, int defaultValue) const;
    // An integer other than 0 is true; a non-number reads as defaultValue.
    bool readBool(const QString& section, const QString& key, bool defaultValue) const;
    // A decimal fraction with "." or "," as its separator ("2.5", "2,5", "3", "-0.5"); anything
    // else reads as defaultValue.
    double readDouble(const QString& section, const QString& key, double defaultValue) const;

    bool hasSection(const QString& section) const;
    bool hasKey(const QString& section, const QString& key) const;
    // Section names in file order; key names of one section in file order.
    QStringList sections() const;
    QStringList keys(const QString& section) const;

    // Writes one key; creates the section or the file when missing. Fails for names or values
    // that an INI line cannot hold (empty names, line breaks, "=" in a key, "]" in a section)
    // and when the file cannot be saved; the file is then unchanged.
    core::Status writeString(const QString& section, const QString& key, const QString& value);
    core::Status writeInt(const QString& section, const QString& key, int value);
    core::Status writeBool(const QString& section, const QString& key, bool value);
    // Shortest decimal text that reads back as the same double, with "." as separator.
    core::Status writeDouble(const QString& section, const QString& key, double value);
    // Removing a key or section that is not there succeeds and leaves the file as it was.
    core::Status deleteKey(const QString& section, const QString& key);
    core::Status deleteSection(const QString& section);

    // Several changes in one read-modify-write under the lock, for writers of many keys at
    // once: change gets the current document (empty when the file is missing) and returns
    // whether it changed anything; only then is the file saved. change must keep to names and
    // values that IniDocument::isValid*() accept, and must not touch this file itself.
    core::Status update(const std::function<bool(IniDocument&)>& change);

    // The parsed file as it is now (empty when missing or unreadable), for readers that take
    // many keys at once, such as the language file reader.
    IniDocument load() const;

private:
    template <typename Change> core::Status modify(Change change);

    QString m_path;
    Encoding m_newFileEncoding;
};

// Creates path holding text, encoded as UTF-16 LE with the byte-order mark, unless the file
// already exists (it is then left untouched, whatever it holds). The result tells whether the
// file was created. Safe against a writer of the same file in another process.
core::Result<bool> createIfMissing(const QString& path, const QString& text);

// Locale-free parsers of the value forms above, for callers that hold the text already.
std::optional<int> parseInt(QStringView text);
std::optional<double> parseDouble(QStringView text);

} // namespace ini
