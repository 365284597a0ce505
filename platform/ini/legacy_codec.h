#pragma once
// Windows code pages for text written by Windows programs: CP932 (Shift-JIS as Japanese
// Windows writes it) for INI files that carry no byte-order mark and are not UTF-8, and the
// double-byte and Western code pages that subtitle files and their styles name. One helper for
// every reader: Qt's ICU converters when Qt has them, glibc's iconv otherwise.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <optional>

namespace ini {

// Whether the code page (932, 936, 949, 950, 874, 1250 to 1258) can be decoded here.
bool knowsCodePage(int codePage);
// Decodes bytes of the code page; bytes that do not form a character become U+FFFD. An unknown
// code page decodes as Latin-1.
QString decodeCodePage(int codePage, QByteArrayView bytes);
// Encodes text in the code page; nullopt when a character has no form there or the code page
// is unknown (so that the caller can choose an encoding that keeps it).
std::optional<QByteArray> encodeCodePage(int codePage, const QString& text);

// CP932 shorthands of the two above.
QString decodeCp932(QByteArrayView bytes);
std::optional<QByteArray> encodeCp932(const QString& text);

} // namespace ini
