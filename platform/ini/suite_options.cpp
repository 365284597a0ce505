/*
 * Reads and writes the settings through the rows of the options table and derives web addresses
 * and output folders from them. Integer and boolean reads pass through readOptionInt(), which
 * applies default and range. Web addresses pass a stricter check, and a page without a usable
 * address of its own falls back to the service address plus a fixed path.
 */
#include "platform/ini/suite_options.h"

#include <QDir>
#include <QStandardPaths>
#include <QUrl>

namespace ini {

namespace {

int defaultInt(const OptionsKey& key) {
    return key.intDefault;
}

} // namespace

// The result points into the constexpr table, so it stays valid for the whole run and nobody frees
// it.
const OptionsKey* findOptionsKey(QStringView section, QStringView key) {
    for (const OptionsKey& row : kOptionsKeys)
        if (section.compare(row.section, Qt::CaseInsensitive) == 0 &&
            key.compare(row.key, Qt::CaseInsensitive) == 0)
            return &row;
    return nullptr;
}

int readOptionInt(const IniFile& file, const OptionsKey& key) {
    const int value = file.readInt(key.section, key.key, defaultInt(key));
    // An outside value is replaced, not clamped: a ThreadCount of 21 reads as 1, not 20.
    if (key.hasRange && (value < key.minimum || value > key.maximum))
        return defaultInt(key);
    return value;
}

bool readOptionBool(const IniFile& file, const OptionsKey& key) {
    return readOptionInt(file, key) != 0;
}

QString readOptionString(const IniFile& file, const OptionsKey& key) {
    return file.readString(key.section, key.key, key.textDefault);
}

// The range is not checked here; it takes effect on reading.
core::Status writeOptionInt(IniFile& file, const OptionsKey& key, int value) {
    return file.writeInt(key.section, key.key, value);
}

core::Status writeOptionBool(IniFile& file, const OptionsKey& key, bool value) {
    return file.writeBool(key.section, key.key, value);
}

core::Status writeOptionString(IniFile& file, const OptionsKey& key, const QString& value) {
    return file.writeString(key.section, key.key, value);
}

namespace {

// The row's address without trailing "/" when it is an absolute http or https address with a
// host and nothing that could smuggle more (user info, query, fragment); else empty.
QString usableWebAddress(const IniFile& file, const OptionsKey& key) {
    QString address = readOptionString(file, key);
    // Strict parsing rejects a malformed address, where Qt's default tolerant mode would try to
    // repair it.
    const QUrl url(address, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    const bool usable = url.isValid() && (scheme == u"http" || scheme == u"https") &&
                        !url.host().isEmpty() && url.userInfo().isEmpty() && !url.hasQuery() &&
                        !url.hasFragment();
    if (!usable)
        return {};
    // Callers append paths that start with "/", so a slash left here would be doubled.
    while (address.endsWith(u'/'))
        address.chop(1);
    return address;
}

QString pageAddress(const IniFile& file, const OptionsKey& key, const char* servicePath) {
    const QString page = usableWebAddress(file, key);
    // A usable page address is taken whole; servicePath is appended only to the service address.
    return page.isEmpty() ? readServiceAddress(file) + QLatin1String(servicePath) : page;
}

} // namespace

QString readServiceAddress(const IniFile& file) {
    const QString address = usableWebAddress(file, kServiceAddress);
    return address.isEmpty() ? QString(kServiceAddress.textDefault) : address;
}

QString readProductPageAddress(const IniFile& file) {
    return pageAddress(file, kProductPageAddress, "/kestrova.html");
}

QString readInstallPageAddress(const IniFile& file) {
    return pageAddress(file, kInstallPageAddress, "/myinstall/index.php");
}

QString readReferrerAddress(const IniFile& file) {
    const QString page = usableWebAddress(file, kReferrerAddress);
    // The fallback ends in "/", while a stored address has lost its own.
    return page.isEmpty() ? readServiceAddress(file) + u'/' : page;
}

QString defaultOutputFolder(const QString& folderName, const QString& englishName) {
    // A name such as "a/b" clears the flag and englishName takes its place. englishName itself is
    // not checked, so callers must pass a plain name.
    bool plain = !folderName.isEmpty() && folderName != u"." && folderName != u"..";
    for (QChar c : folderName)
        if (c == u'/' || c == u'\\' || c.category() == QChar::Other_Control)
            plain = false;
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return QDir(documents).filePath(QStringLiteral(u"Brenvik/Zelvaマルチメディア変換/") +
                                    (plain ? folderName : englishName));
}

QString defaultVideoFolder(const QString& outPutDirText) {
    return defaultOutputFolder(outPutDirText, QStringLiteral("OutPut"));
}

QString defaultSnapshotFolder(const QString& snapshotDirText) {
    return defaultOutputFolder(snapshotDirText, QStringLiteral("Snapshot"));
}

core::Result<bool> ensureOptionsFile(const QString& path) {
    // Only the section header is written, so the new file holds no values and reads give the row
    // defaults.
    return createIfMissing(path, QStringLiteral("[Options]\r\n"));
}

} // namespace ini
