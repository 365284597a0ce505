#pragma once
// The day marker of the maker's service: whether this is the program's first start ever (the
// install page then opens once) and whether it already started today (the "tid" of the update
// request). Kept under the key "Software/Brenvik/50" of the per-user registry file.
//
// Main thread only.

#include <QDate>
#include <QString>

namespace queue {

struct StartDay {
    bool firstStartEver = false;
    int tid = 0; // 1 when the program already started today
};

// Reads the marker of registryFile and writes today's date unless it is there already.
StartDay markStartDay(const QString& registryFile, const QDate& today);

// The install page opened at the first start: the page's address with the machine values
// (URL-encoded), lower-cased.
QString installPageAddress(const QString& pageAddress, const QString& machine, const QString& m1,
                           const QString& m2);

} // namespace queue
