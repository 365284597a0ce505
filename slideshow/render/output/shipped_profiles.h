#pragma once
// Reader of the readable source of the shipped profile list: lines "identifier<TAB>profile",
// "#" comment lines and blank lines ignored. UTF-8.

#include "platform/core/result.h"

#include <QStringList>

namespace output {

struct ProfileSource {
    QStringList keys;
    QStringList texts;
};

core::Result<ProfileSource> readProfileSource(const QString& path);

} // namespace output
