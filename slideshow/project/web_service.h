#pragma once
// Addresses of the maker's web service. Every request names the installation the same way the
// update request does: the machine text (as machine and m1), an empty m2 and serial, the build
// number and the system's version.

#include <QList>
#include <QPair>
#include <QString>

namespace project {

// The build number the web service is told.
inline constexpr int kBuildNumber = 20170108;
// The installation's machine text: fixed, so that it tells the service nothing about the user.
inline constexpr const char* kMachineText = "fotavia-linux";

// serviceBase (an http or https address, trailing "/" ignored) + path, with the query keys of
// before, then machine, m1, m2, sn, ver and os (osText), then those of after; values
// URL-encoded. Empty when serviceBase is no http or https address.
using QueryItems = QList<QPair<QString, QString>>;
QString serviceAddress(const QString& serviceBase, const QString& path, const QueryItems& before,
                       const QString& osText, const QueryItems& after = {});

// The page the banner under the storyboard opens: serviceBase (the WebService setting, an
// http or https address) + "/myad/index.php" with the query above; osVersion as the system
// names it; empty when the setting is no web address.
QString bannerAddress(const QString& serviceBase, const QString& osVersion);

} // namespace project
