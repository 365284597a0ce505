#pragma once
// Golden files: the one way the suite refreshes them. A run with SUITE_UPDATE_GOLDEN=1 in its
// environment writes the files its goldens compare against instead of comparing (then review
// the diff, or look at the picture, before committing). Never in CI: with CI=true nothing is
// written and every golden is compared, whatever SUITE_UPDATE_GOLDEN says.

#include <QByteArray>
#include <QString>

namespace testsupport {

// The variable that asks for the refresh, for messages.
inline constexpr char kUpdateGoldenEnv[] = "SUITE_UPDATE_GOLDEN";

// True when this run refreshes goldens: SUITE_UPDATE_GOLDEN=1 and CI is not "true".
bool updatingGoldens();

// When updatingGoldens(): writes bytes over path (in the source tree) and returns true once
// they are all written; a test then skips its comparison. Returns false, writing nothing, when
// the run does not refresh goldens, and false when the file cannot be written.
bool writeGolden(const QString& path, const QByteArray& bytes);

} // namespace testsupport
