#pragma once
// Where the home window's pictures go, computed from the pictures' own sizes.

#include <QPoint>
#include <QSize>

#include <array>

namespace launcher {

struct HomeLayout {
    QPoint logo;
    QPoint bevel;
    QPoint homeButton;
    std::array<QPoint, 3> backgrounds;
    std::array<QPoint, 3> buttons;
};

// backgroundSizes: the three button backgrounds as loaded.
HomeLayout computeHomeLayout(const std::array<QSize, 3>& backgroundSizes);

constexpr QSize kHomeClientSize{786, 456};
constexpr QSize kHomeButtonSize{72, 63};
constexpr QSize kLargeButtonSize{136, 136};

} // namespace launcher
