#pragma once
// draw::Bitmap: a 32-bit picture over QImage::Format_ARGB32_Premultiplied. Pixels are
// uint32_t 0xAARRGGBB in memory order B, G, R, A (like a 32-bit DIB); an all-zero pixel is
// black and fully transparent, an opaque pixel is plain BGRA. Rows are top-down; rowUp()
// addresses them counted from the bottom row for the effects that walk them that way.

#include <QImage>

#include <cstdint>

namespace draw {

class Bitmap {
public:
    Bitmap() = default;
    // A bitmap of the given size with every pixel zero.
    Bitmap(int width, int height);
    // Takes a picture of any format; converts it to premultiplied ARGB32 when needed.
    explicit Bitmap(const QImage& image);

    int width() const { return m_image.width(); }
    int height() const { return m_image.height(); }
    bool isNull() const { return m_image.isNull(); }

    uint32_t* row(int y) { return reinterpret_cast<uint32_t*>(m_image.scanLine(y)); }
    const uint32_t* row(int y) const {
        return reinterpret_cast<const uint32_t*>(m_image.constScanLine(y));
    }
    // Row r counted upward from the bottom row (r = 0 is the bottom row).
    uint32_t* rowUp(int r) { return row(height() - 1 - r); }
    const uint32_t* rowUp(int r) const { return row(height() - 1 - r); }
    // Distance in pixels between the starts of two consecutive rows.
    int stride() const { return static_cast<int>(m_image.bytesPerLine() / 4); }

    uint32_t pixel(int x, int y) const { return row(y)[x]; }
    void setPixel(int x, int y, uint32_t bgra) { row(y)[x] = bgra; }

    void fill(uint32_t bgra);
    // Becomes a copy of other, size included.
    void assign(const Bitmap& other);
    // Changes the size; the content is undefined afterwards unless cleared.
    void resize(int width, int height);

    QImage& image() { return m_image; }
    const QImage& image() const { return m_image; }

private:
    QImage m_image;
};

} // namespace draw
