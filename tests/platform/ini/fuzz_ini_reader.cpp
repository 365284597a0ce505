// Any bytes as an INI file: parsing, lookups and a write must not crash, and a value written
// into the document must read back unchanged, whatever else the file holds.
#include "platform/ini/ini_document.h"
#include "platform/ini/ini_file.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    ini::IniDocument doc = ini::IniDocument::parse(bytes);
    const QStringList sections = doc.sections();
    for (const QString& section : sections) {
        for (const QString& key : doc.keys(section)) {
            const std::optional<QString> value = doc.value(section, key);
            if (!value)
                std::abort(); // a listed key must be found
            (void)ini::parseInt(*value);
            (void)ini::parseDouble(*value);
        }
    }
    const QString probe = QStringLiteral(" \"probe\" value ");
    doc.setValue(u"Options_DVD", u"ThreadCount", probe);
    if (doc.value(u"options_dvd", u"threadcount") != probe)
        std::abort();
    const QByteArray encoded = doc.encode();
    ini::IniDocument again = ini::IniDocument::parse(encoded);
    if (again.value(u"Options_DVD", u"ThreadCount") != probe)
        std::abort();
    doc.removeSection(u"Options_DVD");
    if (doc.value(u"Options_DVD", u"ThreadCount"))
        std::abort();
    return 0;
}
