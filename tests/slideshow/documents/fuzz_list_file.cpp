// Any bytes as a list file: parsing and resolving must not crash, and what is read writes
// back into a file that reads the same items.
#include "slideshow/documents/list_file.h"

#include <cstdint>
#include <cstdlib>

// Parses the input, resolves its items, writes their records as a picture list and parses that
// again, aborting if writing fails, the new file is refused or the item count differs.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const documents::ParsedListFile parsed = documents::parseListFile(bytes, QStringLiteral("640"));
    documents::FileQuery query;
    query.exists = [](const QString& path) { return !path.isEmpty(); };
    query.orientation = [](const QString&) { return 1; };
    // Names of even length count as installed, so the input can reach both outcomes.
    query.fontInstalled = [](const QString& family) { return family.size() % 2 == 0; };
    const documents::ResolvedListFile resolved = documents::resolveListFile(
        parsed, documents::SaveMode::Complete, QStringLiteral("/f"), query);
    std::vector<storyboard::MyRec> records;
    for (const documents::StoredItem& item : resolved.items)
        records.push_back(item.rec);
    const core::Result<documents::ListWriteResult> written =
        documents::writeListFile(records, documents::ListKind::Pictures, &resolved.show,
                                 documents::SaveMode::Settings, nullptr, query);
    if (!written.ok())
        std::abort();
    const documents::ParsedListFile again = documents::parseListFile(written.value().bytes);
    // Only the number of items is compared, not their fields.
    if (again.refused || again.items.size() != records.size())
        std::abort();
    return 0;
}
