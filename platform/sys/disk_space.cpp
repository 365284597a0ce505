#include "platform/sys/disk_space.h"

#include <QFileInfo>
#include <QStorageInfo>

namespace sys {

core::Result<qint64> freeDiskBytes(const QString& folder) {
    if (!QFileInfo(folder).isDir())
        return core::fail(QStringLiteral("No such folder: %1").arg(folder));
    const QStorageInfo storage(folder);
    if (!storage.isValid() || !storage.isReady())
        return core::fail(QStringLiteral("Cannot query the volume of %1").arg(folder));
    return storage.bytesAvailable();
}

} // namespace sys
