#pragma once
// BGRA to planar YUV 4:2:0 (BT.601, limited range, the matrix swscale uses for untagged
// 8-bit video) at the same size, for the frames program sources draw. Luma is taken per
// pixel; each chroma sample is the mean of its 2 x 2 block. swscale's general path (a
// bicubic filter over full-width chroma) gives values within one or two steps of these at
// several times the cost, and at 1080p that cost is a sizeable share of an H.264 encoder's.
//
// Any thread; the function keeps no state. Rows are independent, so callers may convert
// bands of rows in parallel (a band starts on an even row).

#include <cstdint>

namespace media {

struct YuvPlanes {
    uint8_t* y = nullptr;
    uint8_t* u = nullptr;
    uint8_t* v = nullptr;
    int yStride = 0; // bytes per row
    int uStride = 0;
    int vStride = 0;
};

// Converts rows [firstRow, endRow) of a width x height BGRA picture (bytes B, G, R, A per
// pixel; alpha ignored) into out. width and height are even and positive; firstRow is even;
// endRow is even or the height.
void bgraToYuv420(const uint8_t* bgra, int bgraStride, int width, int height, const YuvPlanes& out,
                  int firstRow = 0, int endRow = -1);

// Copies a tightly packed width x height 4:2:0 picture (rows of width luma bytes, then of
// width / 2 chroma bytes each) into out's strided planes. width and height are even.
void copyPackedYuv420(const uint8_t* y, const uint8_t* u, const uint8_t* v, int width, int height,
                      const YuvPlanes& out);

} // namespace media
