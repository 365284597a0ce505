#pragma once
// Project documents as compound (OLE structured-storage) files: the root storage holds one
// stream per file of a work folder, named after the file, no sub-storages. The contents are
// copied in chunks, never a whole file in memory.
//
// Any thread (the caller runs them off the main thread); one call per document at a time.

#include "platform/core/result.h"

#include <QString>

#include <atomic>
#include <functional>

namespace documents {

// Test seam: called after each chunk written into a document, with the stream's name.
using PackChunkHook = std::function<void(const QString& stream)>;

// Writes the files directly in folder (not its sub-folders, no names beginning with ".") as
// the streams of document, in the folder listing's order. The document is written as a
// temporary file beside it and renamed over it only when complete, so a failed or killed
// save leaves the old document. A name the format cannot hold (longer than 31 UTF-16 units)
// fails the pack and writes nothing. The document's folder is created when missing.
core::Status packFolderToDocument(const QString& folder, const QString& document,
                                  const PackChunkHook& hook = {});

// Writes every stream of document as a file into folder (created when missing), in the
// document's order, stopping at the first sub-storage. unpackedBytes (may be null) grows by
// each chunk written. The whole document is refused, with nothing written, when a stream's
// name is empty, begins with ".", holds "/", "\" or a control character, or when a stream
// claims more bytes than the document has.
core::Status unpackDocumentToFolder(const QString& document, const QString& folder,
                                    std::atomic<qint64>* unpackedBytes = nullptr);

} // namespace documents
