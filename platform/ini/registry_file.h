#pragma once
// Small per-user states that Windows programs keep in the registry (HKEY_CURRENT_USER) live in
// one INI file here: $XDG_CONFIG_HOME/brenvik-suite/registry.ini, one section per key path
// ("Software/Brenvik/50"), the key's default value under the name "@". The one place that maps
// a key path to where it is stored.
//
// Stateless; any thread. Reads and writes go through IniFile (each at once, under its lock).

#include <QString>
#include <QStringView>

namespace ini {

inline constexpr const char* kRegistryDefaultValue = "@";

// The file, absolute; its folder is created when missing.
QString registryFilePath();
// The section of a key path: separators "\\" or "/" become "/", outer ones dropped.
QString registrySection(QStringView keyPath);

} // namespace ini
