#pragma once
// Free space of the file system that holds a folder, and whether that file system is an
// optical disc. The one place that asks the system about volumes; stateless, any thread.

#include "platform/core/result.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

namespace sys {

// Bytes available to this user on the volume of `folder` (which must exist). Fails when the
// folder does not exist or the volume cannot be queried.
core::Result<qint64> freeDiskBytes(const QString& folder);

// Free space in MiB (rounded to the nearest, halves to even) available to this user on the
// file system that holds path, or, when path does not exist (yet), its nearest existing parent
// folder. 0 for an empty path or when the file system cannot be queried.
qint64 freeDiskMB(const QString& path);

// The MiB rounding of freeDiskMB(), for callers that have a byte count already.
qint64 bytesToRoundedMB(qint64 bytes);

// True when path (a file or folder) lies where no output can be written: on an ISO 9660 or UDF
// file system (a CD, DVD or Blu-ray disc), on an optical drive's device (/dev/sr*, /dev/cdrom)
// or on a read-only mount. The mount is the mount table's entry with the longest mount point
// that holds the path. False when nothing of the path exists or its volume cannot be queried.
bool isOpticalMedium(const QString& path);

// Tests: the mount table read in place of /proc/self/mounts (same format); empty restores it.
void setMountTableForTesting(const QString& mountsFile);

// What dvdSources() asks the system, replaceable by tests: the optical device names
// ("/dev/sr0", ...) and the mount table's text (the lines of /proc/self/mounts).
struct DriveSeam {
    std::function<QStringList()> devices;
    std::function<QByteArray()> mountTable;
};
// Where DVD titles can be read: the optical devices, then the mount points (with a trailing
// '/') of mounted file systems that hold a VIDEO_TS folder, each once.
QStringList dvdSources(const DriveSeam& seam = {});

} // namespace sys
