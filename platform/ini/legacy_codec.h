#pragma once
// CP932 (Shift-JIS as Japanese Windows writes it) for INI files that carry no byte-order mark
// and are not UTF-8. Private to platform/ini.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <optional>

namespace ini {

// Decodes CP932 bytes; bytes that do not form a character become U+FFFD.
QString decodeCp932(QByteArrayView bytes);
// Encodes text as CP932; nullopt when a character has no CP932 form (so that the caller can
// choose an encoding that keeps it).
std::optional<QByteArray> encodeCp932(const QString& text);

} // namespace ini
