#pragma once
// One rendered frame: YUV 4:2:0 with tightly packed planes (limited range, BT.601).

#include <cstddef>
#include <cstdint>
#include <vector>

namespace script {

struct Picture {
    int width = 0; // even
    int height = 0;
    std::vector<uint8_t> y; // width × height
    std::vector<uint8_t> u; // width/2 × height/2
    std::vector<uint8_t> v;

    // A black picture of that size.
    static Picture black(int width, int height) {
        Picture p;
        p.width = width;
        p.height = height;
        p.y.assign(std::size_t(width) * std::size_t(height), 16);
        p.u.assign(std::size_t(width / 2) * std::size_t(height / 2), 128);
        p.v = p.u;
        return p;
    }
};

} // namespace script
