#include "launcher/home_layout.h"

namespace launcher {

HomeLayout computeHomeLayout(const std::array<QSize, 3>& backgroundSizes) {
    HomeLayout l;
    // Designed places, then the adjustments made once the pictures are in.
    l.homeButton = QPoint(689, 25 - 8);
    l.logo = QPoint(24, 17 - 8);
    l.bevel = QPoint(34, 103 - 14);
    int left = 38;
    for (int i = 0; i < 3; ++i) {
        l.backgrounds[i] = QPoint(left, 110);
        l.buttons[i] = QPoint(left + 45, 130);
        left += backgroundSizes[i].width() + 17;
    }
    return l;
}

} // namespace launcher
