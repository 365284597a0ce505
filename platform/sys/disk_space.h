#pragma once
// Free space of the file system that holds a folder.

#include "platform/core/result.h"

#include <QString>

namespace sys {

// Bytes available to this user on the volume of `folder` (which must exist). Fails when the
// folder does not exist or the volume cannot be queried.
core::Result<qint64> freeDiskBytes(const QString& folder);

} // namespace sys
