/*
 * Gates golden writes on the environment and replaces each file as a whole.
 */
#include "golden.h"

#include <QSaveFile>

namespace testsupport {

bool updatingGoldens() {
    if (qEnvironmentVariable("CI") == QLatin1String("true"))
        return false;
    return qEnvironmentVariableIntValue(kUpdateGoldenEnv) == 1;
}

bool writeGolden(const QString& path, const QByteArray& bytes) {
    if (!updatingGoldens())
        return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // A short write skips commit(), and QSaveFile then discards its temporary file, leaving the
    // old golden intact.
    return file.write(bytes) == bytes.size() && file.commit();
}

} // namespace testsupport
