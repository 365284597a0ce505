/*
 * Reads and changes an INI file by loading it whole into an IniDocument for each call. Reads go
 * through load(), which turns a missing or unreadable file into an empty document, and then
 * convert the text with the strict parsers. Changes go through modify(), which locks, reads,
 * applies the change and saves, in that order; reading before the lock would let another writer's
 * change be overwritten. createIfMissing() takes the same lock, so it cannot collide with a writer
 * that is just creating the file.
 */
#include "platform/ini/ini_file.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QThread>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <sys/file.h>
#include <unistd.h>

namespace ini {

namespace {

// Settings and language files are a few kilobytes; anything far larger is not one of ours
// and is treated as unreadable rather than loaded into memory.
constexpr qint64 kMaxFileBytes = 32 * 1024 * 1024;
// How long a writer waits for another writer's read-modify-write before it gives up.
constexpr int kLockTimeoutMs = 10000;

// The folder is made absolute, so a relative path and its absolute form lead to one lock file:
// /d/x.ini gives /d/.x.ini.lock.
QString lockPathFor(const QString& path) {
    const QFileInfo info(path);
    return info.absolutePath() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".lock");
}

// An exclusive flock on the lock file beside the INI file, held for one read-modify-write.
// flock locks belong to the open file description, so two threads of one process exclude
// each other as two processes do. The lock file stays: removing it would let a third writer
// lock a fresh file while the second still holds the old one.
class FileLock {
public:
    // Does not throw on failure: the caller must test locked() before it touches the file, and
    // error() then says why.
    explicit FileLock(const QString& iniPath) {
        const QByteArray lockPath = QFile::encodeName(lockPathFor(iniPath));
        // O_CLOEXEC keeps the descriptor out of programs started meanwhile, which would otherwise
        // hold the lock on after this object is gone. O_NOFOLLOW makes the open fail if the lock
        // file's name is a symbolic link. A missing folder fails here too.
        m_fd = ::open(lockPath.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (m_fd < 0) {
            m_error =
                QStringLiteral("cannot open the lock file %1: %2")
                    .arg(QFile::decodeName(lockPath), QString::fromLocal8Bit(strerror(errno)));
            return;
        }
        // Counts the sleep asked for, not the time passed, so the real wait can be somewhat longer
        // than the limit.
        int waitedUs = 0;
        int stepUs = 100;
        while (::flock(m_fd, LOCK_EX | LOCK_NB) != 0) {
            // EWOULDBLOCK means that someone else holds the lock and EINTR that a signal came in
            // between; both are tried again, and any other error is final.
            if (errno != EWOULDBLOCK && errno != EINTR) {
                m_error = QStringLiteral("cannot lock %1: %2")
                              .arg(iniPath, QString::fromLocal8Bit(strerror(errno)));
                return;
            }
            if (waitedUs >= kLockTimeoutMs * 1000) {
                m_error = QStringLiteral("timed out waiting for another writer of %1").arg(iniPath);
                return;
            }
            QThread::usleep(stepUs);
            waitedUs += stepUs;
            // The steps run 100, 200, 400 and so on up to 3200, then stay at 5000 microseconds: a
            // short wait ends quickly and a long one does not spin.
            stepUs = std::min(stepUs * 2, 5000);
        }
        m_locked = true;
    }
    ~FileLock() {
        if (m_fd >= 0)
            ::close(m_fd); // closing the description releases the lock
    }
    // A copy would close the same descriptor a second time.
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    bool locked() const { return m_locked; }
    const QString& error() const { return m_error; }

private:
    int m_fd = -1;
    bool m_locked = false;
    QString m_error;
};

// Missing and Failed are kept apart for modify(): a missing file may be created, but one that
// exists and cannot be read must not be replaced by an empty document.
enum class ReadOutcome { Missing, Read, Failed };

// Fills bytes only for Read and error only for Failed.
ReadOutcome readBytes(const QString& path, QByteArray* bytes, QString* error) {
    QFile file(path);
    if (!file.exists())
        return ReadOutcome::Missing;
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("cannot read %1: %2").arg(path, file.errorString());
        return ReadOutcome::Failed;
    }
    if (file.size() > kMaxFileBytes) {
        *error = QStringLiteral("%1 is too large for a settings file").arg(path);
        return ReadOutcome::Failed;
    }
    *bytes = file.readAll();
    return ReadOutcome::Read;
}

// The bytes go to a temporary file that replaces path only in commit(), so each earlier return
// leaves the old file as it was.
core::Status saveAtomically(const QString& path, const QByteArray& bytes) {
    QSaveFile file(path);
    // Never fall back to writing the old file in place: that is what makes readers safe.
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly))
        return core::Status::fail(
            QStringLiteral("cannot write %1: %2").arg(path, file.errorString()));
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return core::Status::fail(
            QStringLiteral("cannot write %1: %2").arg(path, file.errorString()));
    }
    if (!file.commit())
        return core::Status::fail(
            QStringLiteral("cannot save %1: %2").arg(path, file.errorString()));
    return {};
}

QStringView trimBlanks(QStringView s) {
    while (!s.isEmpty() && (s.front() == u' ' || s.front() == u'\t'))
        s = s.mid(1);
    while (!s.isEmpty() && (s.back() == u' ' || s.back() == u'\t'))
        s.chop(1);
    return s;
}

// ASCII digits only. QChar::isDigit() would also accept digits of other scripts, for which
// subtracting u'0' or casting to char gives wrong results.
bool isDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

} // namespace

// Takes one sign at most, directly before the digits: "+-5" and "- 5" are refused.
std::optional<int> parseInt(QStringView text) {
    QStringView t = trimBlanks(text);
    bool negative = false;
    if (!t.isEmpty() && (t.front() == u'+' || t.front() == u'-')) {
        negative = t.front() == u'-';
        t = t.mid(1);
    }
    if (t.isEmpty())
        return std::nullopt;
    qint64 magnitude = 0;
    for (QChar c : t) {
        if (!isDigit(c))
            return std::nullopt;
        magnitude = magnitude * 10 + (c.unicode() - u'0');
        // Tested after every digit, so the 64-bit sum cannot overflow however long the text is.
        // The limit is one above the int maximum to let the magnitude of -2147483648 through; a
        // positive 2147483648 is refused by the range test after the loop.
        if (magnitude > qint64(std::numeric_limits<int>::max()) + 1)
            return std::nullopt;
    }
    const qint64 value = negative ? -magnitude : magnitude;
    if (value > std::numeric_limits<int>::max() || value < std::numeric_limits<int>::min())
        return std::nullopt;
    return int(value);
}

// Builds a plain copy with "." as separator: "-2,5" becomes "-2.5". A comma is never a thousands
// separator, so "1,234" is 1.234 and "1.234,5" is refused for what is left over.
std::optional<double> parseDouble(QStringView text) {
    const QStringView t = trimBlanks(text);
    // Checked by hand first, so that from_chars sees only the plain forms we accept
    // (no "inf", "nan" or hexadecimal).
    QByteArray plain;
    plain.reserve(t.size());
    qsizetype i = 0;
    // A leading "+" is dropped because from_chars does not accept one.
    if (i < t.size() && (t[i] == u'+' || t[i] == u'-')) {
        if (t[i] == u'-')
            plain += '-';
        ++i;
    }
    int digits = 0;
    while (i < t.size() && isDigit(t[i])) {
        plain += char(t[i].unicode());
        ++i;
        ++digits;
    }
    if (i < t.size() && (t[i] == u'.' || t[i] == u',')) {
        plain += '.';
        ++i;
        while (i < t.size() && isDigit(t[i])) {
            plain += char(t[i].unicode());
            ++i;
            ++digits;
        }
    }
    // At least one digit is needed on either side of the separator: ".5" and "5." pass, "." and
    // "-" do not.
    if (digits == 0)
        return std::nullopt;
    if (i < t.size() && (t[i] == u'e' || t[i] == u'E')) {
        plain += 'e';
        ++i;
        if (i < t.size() && (t[i] == u'+' || t[i] == u'-'))
            plain += char(t[i++].unicode());
        int expDigits = 0;
        while (i < t.size() && isDigit(t[i])) {
            plain += char(t[i].unicode());
            ++i;
            ++expDigits;
        }
        // An "e" without digits is refused here; from_chars would stop before it and read "1e" as
        // 1.
        if (expDigits == 0)
            return std::nullopt;
    }
    if (i != t.size())
        return std::nullopt;
    double value = 0;
    const auto [end, ec] =
        std::from_chars(plain.constData(), plain.constData() + plain.size(), value);
    // A number out of range, such as "1e999", comes back as an error and so gives nullopt.
    if (ec != std::errc() || end != plain.constData() + plain.size())
        return std::nullopt;
    return value;
}

IniFile::IniFile(QString path, Encoding newFileEncoding)
    : m_path(std::move(path)), m_newFileEncoding(newFileEncoding) {}

// The error text is dropped, so a caller cannot tell an unreadable file from an empty one here;
// update() does report it.
IniDocument IniFile::load() const {
    QByteArray bytes;
    QString error;
    if (readBytes(m_path, &bytes, &error) != ReadOutcome::Read)
        return IniDocument::fromText(QString(), m_newFileEncoding);
    return IniDocument::parse(bytes);
}

// A key that is there with nothing after "=" gives an empty string, not defaultValue.
QString IniFile::readString(const QString& section, const QString& key,
                            const QString& defaultValue) const {
    return load().value(section, key).value_or(defaultValue);
}

int IniFile::readInt(const QString& section, const QString& key, int defaultValue) const {
    const std::optional<QString> text = load().value(section, key);
    if (!text)
        return defaultValue;
    return parseInt(*text).value_or(defaultValue);
}

// The default passes through readInt() as 1 or 0, so a text such as "yes" gives the default back.
bool IniFile::readBool(const QString& section, const QString& key, bool defaultValue) const {
    return readInt(section, key, defaultValue ? 1 : 0) != 0;
}

double IniFile::readDouble(const QString& section, const QString& key, double defaultValue) const {
    const std::optional<QString> text = load().value(section, key);
    if (!text)
        return defaultValue;
    return parseDouble(*text).value_or(defaultValue);
}

bool IniFile::hasSection(const QString& section) const {
    return load().hasSection(section);
}

// Only presence counts: a key with an empty value is there.
bool IniFile::hasKey(const QString& section, const QString& key) const {
    return load().value(section, key).has_value();
}

QStringList IniFile::sections() const {
    return load().sections();
}

QStringList IniFile::keys(const QString& section) const {
    return load().keys(section);
}

// lock is declared first and so destroyed last, which keeps it held until the save is done. change
// returns whether the document needs saving.
template <typename Change> core::Status IniFile::modify(Change change) {
    FileLock lock(m_path);
    if (!lock.locked())
        return core::Status::fail(lock.error());
    QByteArray bytes;
    QString error;
    IniDocument doc;
    switch (readBytes(m_path, &bytes, &error)) {
    case ReadOutcome::Failed:
        return core::Status::fail(error);
    case ReadOutcome::Missing:
        doc = IniDocument::fromText(QString(), m_newFileEncoding);
        break;
    case ReadOutcome::Read:
        doc = IniDocument::parse(bytes);
        break;
    }
    // Success without a save: the file keeps its bytes and its time, and a missing file is not
    // created.
    if (!change(doc))
        return {};
    return saveAtomically(m_path, doc.encode());
}

// A write to this same file from inside change would open the lock file anew, wait the full
// time-out for the lock held here and then fail.
core::Status IniFile::update(const std::function<bool(IniDocument&)>& change) {
    return modify([&](IniDocument& doc) { return change(doc); });
}

core::Status IniFile::writeString(const QString& section, const QString& key,
                                  const QString& value) {
    // The checks come before modify(), so a refused name or value neither waits for the lock nor
    // creates a lock file.
    if (!IniDocument::isValidSectionName(section))
        return core::Status::fail(QStringLiteral("not a section name: \"%1\"").arg(section));
    if (!IniDocument::isValidKeyName(key))
        return core::Status::fail(QStringLiteral("not a key name: \"%1\"").arg(key));
    if (!IniDocument::isValidValue(value))
        return core::Status::fail(QStringLiteral("a value of %1 holds a line break").arg(key));
    return modify([&](IniDocument& doc) {
        // Compares with the unquoted value, so k="1" in the file already equals 1 and keeps its
        // quotes. A missing key is nullopt, which differs even from an empty value, so writing an
        // empty value still adds the key.
        if (doc.value(section, key) == value)
            return false;
        doc.setValue(section, key, value);
        return true;
    });
}

core::Status IniFile::writeInt(const QString& section, const QString& key, int value) {
    return writeString(section, key, QString::number(value));
}

core::Status IniFile::writeBool(const QString& section, const QString& key, bool value) {
    return writeString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

core::Status IniFile::writeDouble(const QString& section, const QString& key, double value) {
    char buffer[64];
    // Without a precision, to_chars gives the shortest form that reads back the same. It ignores
    // the locale and writes no terminating null, hence the length passed below.
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    if (ec != std::errc())
        return core::Status::fail(QStringLiteral("cannot write the number for %1").arg(key));
    return writeString(section, key, QString::fromLatin1(buffer, end - buffer));
}

core::Status IniFile::deleteKey(const QString& section, const QString& key) {
    // Without this test a lock file would be created beside a file that does not exist. If the
    // file vanishes after it, modify() starts from an empty document, finds nothing to remove and
    // saves nothing.
    if (!QFileInfo::exists(m_path))
        return {};
    return modify([&](IniDocument& doc) { return doc.removeKey(section, key); });
}

core::Status IniFile::deleteSection(const QString& section) {
    if (!QFileInfo::exists(m_path))
        return {};
    return modify([&](IniDocument& doc) { return doc.removeSection(section); });
}

// Returns false for a file that was already there, and an error only when locking or saving fails.
// The first test spares the common case the lock.
core::Result<bool> createIfMissing(const QString& path, const QString& text) {
    if (QFileInfo::exists(path))
        return false;
    FileLock lock(path);
    if (!lock.locked())
        return core::Result<bool>::fail(lock.error());
    // Checked again under the lock: another program may have created it meanwhile.
    if (QFileInfo::exists(path))
        return false;
    // The line ends of text are kept as given, since the document only splits and rejoins them;
    // encode() adds the mark.
    IniDocument doc = IniDocument::fromText(text, Encoding::Utf16Le);
    const core::Status saved = saveAtomically(path, doc.encode());
    if (!saved)
        return saved.error();
    return true;
}

} // namespace ini
