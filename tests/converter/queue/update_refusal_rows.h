#pragma once
// The downloads that must end not done, as one case table for the download engine's test and
// the download window's: a body without "MZ", a server that answers a range with the whole
// body (200), pieces of an earlier attempt whose validator the server no longer has, and a
// size above the free space. piecesKept: whether piece files are left for a resume.

#include <QString>
#include <QTest>

namespace testsupport {

inline void addUpdateRefusalRows() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<qint64>("size");
    QTest::addColumn<QString>("validator"); // of an earlier attempt's pieces; empty: none
    QTest::addColumn<bool>("piecesKept");
    QTest::newRow("no MZ") << "/file" << qint64(100000) << "" << false;
    QTest::newRow("200 to a range") << "/norange" << qint64(100000) << "" << true;
    QTest::newRow("ETag changed") << "/setup.exe" << qint64(100000) << "\"v0\"" << false;
    QTest::newRow("above the free space") << "/setup.exe" << (qint64(1) << 60) << "" << false;
}

} // namespace testsupport
