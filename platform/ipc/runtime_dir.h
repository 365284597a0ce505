#pragma once
// The per-user runtime folder that holds the suite's instance locks and message sockets.

#include "platform/core/result.h"

#include <QString>

namespace ipc {

// $XDG_RUNTIME_DIR/brenvik-suite/ when XDG_RUNTIME_DIR is set, else /tmp/brenvik-suite-<uid>/;
// created with mode 0700 when missing. Fails when the folder cannot be created, is a symbolic
// link, belongs to another user or is open to others (so no one else can plant or read our
// sockets). The path has a trailing '/'.
core::Result<QString> runtimeDir();

// A file name made from a window class: letters, digits, '_', '-' and '.' are kept, every other
// byte of its UTF-8 form becomes "%XX". Never empty.
QString safeFileName(const QString& windowClass);

// Socket files of a message endpoint inside the runtime folder `dir` (with its trailing '/'):
// "class-<safe class>.sock" and "id-<decimal id>.sock".
QString classEndpointPath(const QString& dir, const QString& windowClass);
QString idEndpointPath(const QString& dir, qint64 id);

} // namespace ipc
