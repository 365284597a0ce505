#pragma once
// Addresses of the maker's web service. Every request names the installation the same way the
// update request does: the machine text (as machine and m1), an empty m2 and serial, the build
// number and the system's version.

#include <QString>

namespace project {

// The build number the web service is told.
inline constexpr int kBuildNumber = 20170108;
// The installation's machine text: fixed, so that it tells the service nothing about the user.
inline constexpr const char* kMachineText = "fotavia-linux";

// The page the banner under the storyboard opens: serviceBase (the WebService setting, an
// http or https address) + "/myad/index.php" with the query above; osVersion as the system
// names it. The address is not checked here: opening refuses what is no web address.
QString bannerAddress(const QString& serviceBase, const QString& osVersion);

} // namespace project
